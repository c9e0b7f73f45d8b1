#!/usr/bin/env bash
# Makes sure a PostgreSQL server answers on loopback and that the test role
# exists. Prints the environment the database tests read.
set -euo pipefail

PGHOST_TEST=${TOLVEX_TEST_PG_HOST:-127.0.0.1}
PGPORT_TEST=${TOLVEX_TEST_PG_PORT:-5432}
PGUSER_TEST=${TOLVEX_TEST_PG_USER:-tolvex_test}
PGPASS_TEST=${TOLVEX_TEST_PG_PASSWORD:-tolvex_test}

as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else sudo -u postgres "$@"; fi
}
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if ! pg_isready -q -h "$PGHOST_TEST" -p "$PGPORT_TEST"; then
  if ! pg_lsclusters -h 2>/dev/null | grep -q '^15 '; then
    as_root pg_createcluster 15 main --port="$PGPORT_TEST" >/dev/null
  fi
  as_root pg_ctlcluster 15 main start || true
  for _ in $(seq 1 60); do
    pg_isready -q -h "$PGHOST_TEST" -p "$PGPORT_TEST" && break
    sleep 1
  done
fi
pg_isready -h "$PGHOST_TEST" -p "$PGPORT_TEST"

as_postgres psql -q -p "$PGPORT_TEST" -v ON_ERROR_STOP=1 -d postgres <<SQL
DO \$\$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '${PGUSER_TEST}') THEN
    CREATE ROLE ${PGUSER_TEST} LOGIN CREATEDB PASSWORD '${PGPASS_TEST}';
  ELSE
    ALTER ROLE ${PGUSER_TEST} LOGIN CREATEDB PASSWORD '${PGPASS_TEST}';
  END IF;
END
\$\$;
SQL

# Databases of test processes that have ended: tests name them
# <prefix>_<process id>_<n> and drop them without waiting, so a drop the
# server refused leaves one behind. Those of running processes are kept.
export PGPASSWORD="$PGPASS_TEST"
psql -qAt -h "$PGHOST_TEST" -p "$PGPORT_TEST" -U "$PGUSER_TEST" -d postgres -c \
  "SELECT d.datname FROM pg_database d JOIN pg_roles r ON r.oid = d.datdba
   WHERE r.rolname = current_user AND d.datname ~ '^[A-Za-z]+_[0-9]+_[0-9]+$'" |
while read -r db; do
  pid=$(echo "$db" | sed -E 's/^[A-Za-z]+_([0-9]+)_[0-9]+$/\1/')
  if ! kill -0 "$pid" 2>/dev/null; then
    psql -q -h "$PGHOST_TEST" -p "$PGPORT_TEST" -U "$PGUSER_TEST" -d postgres \
      -c "DROP DATABASE IF EXISTS \"$db\" WITH (FORCE)" >/dev/null 2>&1 || true
  fi
done
