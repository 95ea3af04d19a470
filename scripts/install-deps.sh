#!/usr/bin/env bash
# Installs every Debian package needed to build, test and run Pagora.
# Idempotent and quiet when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-mysql libqt6svg6
  qt6-multimedia-dev qt6-translations-l10n
  libgl-dev libglx-dev libopengl-dev libxkbcommon-dev
  mariadb-server mariadb-client libmariadb-dev libssl-dev
  libxlsxwriter-dev zlib1g-dev unzip
  qt6-pdf-dev poppler-utils
  xvfb xauth fonts-dejavu-core
  ccache
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Instalando paquetes: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Never let the package start a system MariaDB service: we run our own private server.
if [ ! -e /usr/sbin/policy-rc.d ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee /usr/sbin/policy-rc.d >/dev/null
  $SUDO chmod +x /usr/sbin/policy-rc.d
  trap '$SUDO rm -f /usr/sbin/policy-rc.d' EXIT
fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
