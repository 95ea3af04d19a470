#!/usr/bin/env bash
# Builds in Release and runs one benchmark:  ./bench.sh NAME   (bench/bench_NAME.cpp)
# Starts a throwaway database server for benchmarks that need one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
NAME="${1:?Uso: ./bench.sh NOMBRE}"; shift
./scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPAGORA_BUILD_TESTS=ON >/dev/null
# The benchmarks may run the command line beside them.
cmake --build build-bench -j"$(nproc)" --target "bench_$NAME" pagora-cli

# A throwaway server's data lives in memory when it can: schema upgrades are DDL-heavy.
TMPBASE=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then TMPBASE=/dev/shm; fi
DBDIR="$(mktemp -d -p "$TMPBASE" pagora-benchdb.XXXXXX)"
PORT=$(( 20000 + RANDOM % 20000 ))
HERE="$PWD"
cleanup() {
  trap - EXIT INT TERM
  "$HERE/scripts/localdb.sh" stop --dir "$DBDIR" --port "$PORT" >/dev/null && rm -rf "$DBDIR"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
./scripts/localdb.sh start --dir "$DBDIR" --port "$PORT" >/dev/null
export PAGORA_TEST_HOST=127.0.0.1 PAGORA_TEST_PORT="$PORT" PAGORA_TEST_SOCKET="$DBDIR/mariadb.sock"
export PAGORA_CUENTAS="$PWD/build-bench/bin/pagora-cuentas.ini" QT_QPA_PLATFORM=offscreen
"build-bench/bench/bench_$NAME" "$@"
