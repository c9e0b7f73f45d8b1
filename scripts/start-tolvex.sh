#!/usr/bin/env bash
# Installs what is needed, builds, and starts the back office on the embedded
# server (its books live in the user's data folder unless TOLVEX_HOME names another).
#
#   bash scripts/start-tolvex.sh           the back office Tolvex
#   bash scripts/start-tolvex.sh en        its English edition
#   bash scripts/start-tolvex.sh till      the till QTVelko, sharing the back
#                                          office's home folder (and so its
#                                          embedded account sets)
#   bash scripts/start-tolvex.sh till en   the till's English edition QTVelkoEng
set -euo pipefail
cd "$(dirname "$0")/.."
program=Tolvex
if [ "${1:-}" = "till" ]; then
  program=QTVelko
  shift
fi
suffix=
if [ "${1:-}" = "en" ]; then
  suffix=Eng
  shift
fi
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "$program" = "QTVelko" ]; then
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target "QTVelko$suffix" SoftKeys tolvex_shipped_files
  export QTVELKO_HOME=${QTVELKO_HOME:-${TOLVEX_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/Tolvex}}
  exec "$BUILD_DIR/pos/QTVelko$suffix" "$@"
fi
cmake --build "$BUILD_DIR" -j "$(nproc)" --target "Tolvex$suffix"
exec "$BUILD_DIR/backoffice/Tolvex$suffix" "$@"
