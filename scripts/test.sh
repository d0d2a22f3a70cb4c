#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: host unit tests (also under
# the sanitizers), the page's unit and browser tests, and the end-to-end suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

scripts/build.sh build-test -DLUMO_TEST_PROBE=ON
ctest --test-dir build-test --output-on-failure -j2 -LE e2e

scripts/build.sh build-sanitize -DLUMO_SANITIZE=ON -DLUMO_BUILD_HOST=OFF
ctest --test-dir build-sanitize --output-on-failure -j2

(cd page && npm test && npm run test:browser)

ctest --test-dir build-test --output-on-failure -L e2e
