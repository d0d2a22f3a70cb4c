#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the formatting of the C++ and the page's
# code, host unit tests (also under the sanitizers and in the development build), the page's type
# check, unit and browser tests,
# the end-to-end suite, the installed tree and Debian package of a Release build made without
# the tests, and a minute of each fuzz target under clang's sanitizers.
# Every group runs even when an earlier one fails; the exit status says whether all passed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# The named configurations are in CMakePresets.json.
scripts/build.sh test
scripts/build.sh sanitize
# What a packager builds: Release, no GoogleTest; the package group packs this one. Its
# warnings halt the build here only.
scripts/build.sh release -DLUMO_WERROR=ON
# The development build's own code (the development server's origin) is used by no other build:
# it is compiled and unit-tested here so that it cannot break unnoticed.
scripts/build.sh dev

failed=()
run_group() {
  local name=$1
  shift
  echo "=== $name"
  "$@" || failed+=("$name")
}

run_group "formatting (clang-format, prettier)" bash -c \
  "git ls-files -z '*.cpp' '*.hpp' '*.c' '*.h' | xargs -0 clang-format-14 --dry-run --Werror && cd page && npm run --silent format:check"
run_group "host unit tests" ctest --test-dir build-test --output-on-failure -j2 -LE e2e
run_group "host unit tests under the sanitizers" ctest --test-dir build-sanitize --output-on-failure -j2
run_group "host unit tests of the development build" ctest --test-dir build-dev --output-on-failure -j2 -LE e2e
run_group "page type check" bash -c "cd page && npx tsc --noEmit"
run_group "page unit tests" bash -c "cd page && npm test"
run_group "page browser tests" bash -c "cd page && npm run test:browser"
run_group "end-to-end suite" ctest --test-dir build-test --output-on-failure -L e2e
run_group "installed tree and Debian package" python3 tests/package/package_test.py build-release
run_group "fuzz targets, a minute each" scripts/fuzz.sh 60

if ((${#failed[@]})); then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "All tests passed."
