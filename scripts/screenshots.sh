#!/bin/sh
# Pictures of every window of the program, for a look over the screens.
# Builds the picture taker, creates the demo company, runs it under Xvfb and leaves one PNG
# per window (and the first page of each payroll and personnel report) in the folder given (default /tmp/pagora-screenshots). Never commit the pictures.
#
#   scripts/screenshots.sh [folder]
#   BUILD_DIR (default build-look), PAGORA_DB_PORT (3399), PAGORA_DB_NAME (pagora_demo),
#   DISPLAY_NUMBER (:57)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-look}
out=${1:-/tmp/pagora-screenshots}
port=${PAGORA_DB_PORT:-3399}
base=${PAGORA_DB_NAME:-pagora_demo}
display=${DISPLAY_NUMBER:-:57}

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build" --target pagora-screenshots pagora-cli -j2

"$build/bin/pagora-cli" demo --servidor 127.0.0.1 --puerto "$port" --base "$base"

rm -rf "$out"
mkdir -p "$out"
Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT INT TERM
sleep 1

DISPLAY=$display QT_QPA_PLATFORM=xcb PAGORA_DB_PORT=$port PAGORA_DB_NAME=$base \
PAGORA_CUENTAS=${PAGORA_CUENTAS:-$build/bin/pagora-cuentas.ini} \
    "$build/bin/pagora-screenshots" "$out"
# The first page of each printed report, as a picture.
for pdf in "$out"/reporte-*.pdf; do
    [ -f "$pdf" ] || continue
    pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$pdf" "${pdf%.pdf}"
    rm -f "$pdf"
done
echo "Pictures in $out"
