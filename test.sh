#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway MariaDB server in a temporary folder,
# runs every test (or those CTest arguments select: ./test.sh -R store/), and stops the
# server whatever happens: normal end, failure or Ctrl+C.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$HERE"

BUILD_DIR="${PAGORA_BUILD_DIR:-build}"
# The server clean-up check runs this script inside a full run that has just installed and built.
if [ -z "${PAGORA_TEST_NESTED:-}" ]; then
  ./scripts/install-deps.sh
  # The accounts file holds server passwords: readable by its owner only.
  chmod 600 config/pagora-cuentas.ini
  # Light debug information (backtraces with lines) keeps the objects small and the build short.
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${PAGORA_BUILD_TYPE:-Debug}" -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
    -DPAGORA_BUILD_TESTS=ON >/dev/null
  cmake --build "$BUILD_DIR" -j"$(nproc)"
fi

# A throwaway server's data lives in memory when it can: schema upgrades are DDL-heavy.
TMPBASE="${PAGORA_TEST_TMPBASE:-/tmp}"
if [ -z "${PAGORA_TEST_TMPBASE:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then TMPBASE=/dev/shm; fi
DBDIR="$(mktemp -d -p "$TMPBASE" pagora-testdb.XXXXXX)"
PORT=""
for _ in $(seq 1 50); do
  candidate=$(( 20000 + RANDOM % 20000 ))
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then PORT=$candidate; break; fi
done
[ -n "$PORT" ] || { echo "No hay un puerto libre para el servidor de pruebas." >&2; exit 1; }

# By absolute paths: the tests run from the build folder. The folder goes only once its server
# has stopped.
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  if "$HERE/scripts/localdb.sh" stop --dir "$DBDIR" --port "$PORT" >/dev/null; then
    rm -rf "$DBDIR"
  else
    echo "No se pudo detener el servidor de pruebas de $DBDIR." >&2
    status=1
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# Its data goes with the run: it may skip writing every commit to disk.
"$HERE/scripts/localdb.sh" start --dir "$DBDIR" --port "$PORT" --throwaway

# The tests sign in with the program's account; they create and drop databases as the server's
# administrator, through its socket.
export PAGORA_TEST_HOST=127.0.0.1 PAGORA_TEST_PORT="$PORT" PAGORA_TEST_SOCKET="$DBDIR/mariadb.sock"
(cd "$BUILD_DIR" && ctest --output-on-failure -j"$(nproc)" "$@")

# A full run also checks that this script and the server script leave no server behind.
if [ $# -eq 0 ] && [ -z "${PAGORA_TEST_NESTED:-}" ]; then
  "$HERE/scripts/check-server-cleanup.sh"
fi
