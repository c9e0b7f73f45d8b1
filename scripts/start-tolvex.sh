#!/usr/bin/env bash
# Installs what is needed, builds, and starts the back office on the embedded
# server (its books live in the user's data folder unless TOLVEX_HOME names another).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$(nproc)" --target Tolvex
exec "$BUILD_DIR/foundation/Tolvex" "$@"
