#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test the suite.
# Idempotent; runs as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools linguist-qt6
  # qt6-multimedia-dev brings libqt6multimedia6 with its FFmpeg back end (and
  # the libav* libraries it plays with): the till's customer screen uses it.
  qt6-charts-dev qt6-serialport-dev qt6-multimedia-dev
  qt6-svg-dev libgl-dev libqt6opengl6-dev
  libsqlite3-dev sqlite3
  libpq-dev postgresql-15 postgresql-client-15 postgresql-contrib
  libxlsxwriter-dev libzint-dev libfreexl-dev zlib1g-dev libxtst-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils zbar-tools fonts-noto-cjk fonts-dejavu-core
  qt6-translations-l10n
  xvfb xauth unzip python3
  mdbtools
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "All packages present."
fi
