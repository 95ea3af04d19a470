#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway MariaDB server in a temporary folder,
# runs every test, and stops the server whatever happens.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

./scripts/install-deps.sh
BUILD_DIR="${PAGORA_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${PAGORA_BUILD_TYPE:-Debug}" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"

# A throwaway server's data lives in memory when it can: schema upgrades are DDL-heavy.
TMPBASE=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then TMPBASE=/dev/shm; fi
DBDIR="$(mktemp -d -p "$TMPBASE" pagora-testdb.XXXXXX)"
PORT=""
for _ in $(seq 1 50); do
  candidate=$(( 20000 + RANDOM % 20000 ))
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then PORT=$candidate; break; fi
done
[ -n "$PORT" ] || { echo "No hay un puerto libre para el servidor de pruebas." >&2; exit 1; }

cleanup() {
  ./scripts/localdb.sh stop --dir "$DBDIR" --port "$PORT" >/dev/null 2>&1 || true
  rm -rf "$DBDIR"
}
trap cleanup EXIT INT TERM
./scripts/localdb.sh start --dir "$DBDIR" --port "$PORT"

export PAGORA_TEST_HOST=127.0.0.1 PAGORA_TEST_PORT="$PORT"
cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" "$@"
