#!/usr/bin/env bash
# Installs the Debian 12 packages that pandorim and tresorin need, and only
# those that are missing. With everything present it changes nothing and
# does not touch the package index.
set -euo pipefail

packages=(
    g++ make cmake pkg-config
    qt6-base-dev qt6-translations-l10n libfontconfig-dev
    libsqlcipher-dev sqlcipher libssl-dev
    libbenchmark-dev
    fonts-liberation2
    lame
    desktop-file-utils libglib2.0-bin
    xvfb xauth x11-utils libx11-dev dbus-daemon
    poppler-utils
    clang-format
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    if [ "$status" != "install ok installed" ]; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Instalando pacotes ausentes: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
