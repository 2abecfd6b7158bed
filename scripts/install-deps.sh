#!/usr/bin/env bash
# Installs the Debian packages the viewer needs to build, run and test,
# only those that are missing; packages named on the command line go with
# them (scripts/screenshots.sh asks for the X server it runs the viewer in).
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qtbase5-dev libqt5sql5-sqlite libqt5charts5-dev qttools5-dev qttools5-dev-tools qttranslations5-l10n
    libsqlite3-dev sqlite3 libxlsxwriter-dev unzip
    postgresql libqt5sql5-psql libpq-dev
    poppler-utils
    fonts-noto-cjk fonts-dejavu-core
    desktop-file-utils dpkg-dev appstream lintian libqt5svg5
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
