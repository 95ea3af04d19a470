#!/usr/bin/env bash
# Installs what is missing, builds, starts the local database server, creates the demo
# company on the first run (and upgrades it on later runs), then starts Pagora.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

./scripts/install-deps.sh
# The accounts file holds server passwords: readable by its owner only.
chmod 600 config/pagora-cuentas.ini
BUILD_DIR="${PAGORA_BUILD_DIR:-build-release}"
# Only what runs: the program, the command line and the files beside them.
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DPAGORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target pagora pagora-cli

PORT="${PAGORA_DB_PORT:-3399}"
./scripts/localdb.sh start --port "$PORT"
# The demo company is created by the local server's administrator, through its socket (found
# from PAGORA_DB_DIR as localdb.sh finds its folder); the program then signs in with its own
# account.
"$BUILD_DIR/bin/pagora-cli" demo --servidor 127.0.0.1 --puerto "$PORT" --base pagora_demo

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No hay pantalla gráfica (DISPLAY); se usa Xvfb en :99."
  Xvfb :99 -screen 0 1600x900x24 >/dev/null 2>&1 &
  export DISPLAY=:99
  sleep 1
fi
exec "$BUILD_DIR/bin/pagora"
