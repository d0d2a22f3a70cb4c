#!/usr/bin/env bash
# Installs what is needed, builds, and starts Lumo Pet Player.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
exec build/lumo-pet-player
