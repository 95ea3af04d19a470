#!/usr/bin/env bash
# Checks that no test run leaves a database server behind: ./test.sh on one fast suite, then
# ./test.sh stopped by Ctrl+C while its tests run, then a server whose folder was deleted
# under it, stopped by scripts/localdb.sh. Each time, no mariadbd may still serve the folder.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WORK="$(mktemp -d -p /tmp pagora-cleanup-check.XXXXXX)"
trap 'rm -rf "$WORK"' EXIT

fail() { echo "FALLO: $*" >&2; exit 1; }
servers_in() { pgrep -f -- "--defaults-file=$1" || true; }

# 1. A normal run of one fast suite, started from another folder.
mkdir -p "$WORK/normal"
(cd /tmp && PAGORA_TEST_NESTED=1 PAGORA_TEST_TMPBASE="$WORK/normal" "$HERE/test.sh" -R structure/ >/dev/null)
[ -z "$(servers_in "$WORK/normal")" ] || fail "./test.sh dejó un servidor en marcha."
[ -z "$(ls -A "$WORK/normal")" ] || fail "./test.sh dejó su carpeta de datos."

# 2. Ctrl+C while the tests run.
mkdir -p "$WORK/interrupted"
set -m
(cd /tmp && PAGORA_TEST_NESTED=1 PAGORA_TEST_TMPBASE="$WORK/interrupted" exec "$HERE/test.sh" \
   -R structure/ --repeat until-fail:10000 >"$WORK/interrupted.log" 2>&1) &
run=$!
set +m
# Wait for the server while the run lives: how long it takes to get there depends on the
# machine's load (a three-minute limit once failed a slow CI machine with every test passed).
# Twenty minutes stop a run that hangs.
waited=0
while [ -z "$(servers_in "$WORK/interrupted")" ]; do
  if ! kill -0 "$run" 2>/dev/null || (( waited >= 12000 )); then
    kill -TERM -- "-$run" 2>/dev/null || true
    cat "$WORK/interrupted.log" >&2
    fail "./test.sh no arrancó su servidor."
  fi
  sleep 0.1
  waited=$((waited + 1))
done
sleep 1
# Ctrl+C reaches the whole process group. A shell started in the background (some CI runners)
# ignores SIGINT for good, and its children inherit that: then TERM stands in for it, which
# the script handles the same way.
signal=INT
if (( 0x$(awk '/^SigIgn:/ {print $2}' /proc/$$/status) & 0x2 )); then signal=TERM; fi
kill -"$signal" -- "-$run" 2>/dev/null || true
wait "$run" || true
[ -z "$(servers_in "$WORK/interrupted")" ] || fail "./test.sh interrumpido dejó un servidor en marcha."

# 3. A server whose data folder is deleted under it.
port=$(( 20000 + RANDOM % 20000 ))
"$HERE/scripts/localdb.sh" start --dir "$WORK/deleted" --port "$port" >/dev/null
rm -rf "$WORK/deleted"
"$HERE/scripts/localdb.sh" stop --dir "$WORK/deleted" --port "$port" >/dev/null
[ -z "$(servers_in "$WORK/deleted")" ] || fail "localdb.sh stop no detuvo el servidor de una carpeta borrada."

echo "Ningún servidor de pruebas quedó en marcha."
