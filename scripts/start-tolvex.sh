#!/usr/bin/env bash
# Installs what is needed, builds, and starts the back office on the embedded
# server (its books live in the user's data folder unless TOLVEX_HOME names another).
#
#   bash scripts/start-tolvex.sh        the back office Tolvex
#   bash scripts/start-tolvex.sh till   the till QTVelko, sharing the back
#                                       office's home folder (and so its
#                                       embedded account sets)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "${1:-}" = "till" ]; then
  shift
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target QTVelko SoftKeys tolvex_shipped_files
  export QTVELKO_HOME=${QTVELKO_HOME:-${TOLVEX_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/Tolvex}}
  exec "$BUILD_DIR/pos/QTVelko" "$@"
fi
cmake --build "$BUILD_DIR" -j "$(nproc)" --target Tolvex
exec "$BUILD_DIR/backoffice/Tolvex" "$@"
