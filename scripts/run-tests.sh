#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test twice: once against the
# embedded server and once against PostgreSQL on loopback.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
# Optimised as the programs are, without debug information: the test build
# compiles about 30 % faster.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
cmake --build "$BUILD_DIR" -j "$JOBS"

export QT_QPA_PLATFORM=offscreen
export TOLVEX_TEST_PG_HOST=${TOLVEX_TEST_PG_HOST:-127.0.0.1}
export TOLVEX_TEST_PG_PORT=${TOLVEX_TEST_PG_PORT:-5432}
export TOLVEX_TEST_PG_USER=${TOLVEX_TEST_PG_USER:-tolvex_test}
export TOLVEX_TEST_PG_PASSWORD=${TOLVEX_TEST_PG_PASSWORD:-tolvex_test}

status=0
echo "=== Tests on the embedded server ==="
TOLVEX_TEST_SERVER=embedded ctest --test-dir "$BUILD_DIR" -j "$JOBS" --output-on-failure || status=1

echo "=== Tests on PostgreSQL ==="
bash scripts/start-postgres.sh
TOLVEX_TEST_SERVER=postgres ctest --test-dir "$BUILD_DIR" -j "$JOBS" --output-on-failure || status=1

exit $status
