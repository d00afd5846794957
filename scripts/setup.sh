#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Quillmar needs.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-svg-dev qt6-image-formats-plugins libxcb1-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libturbojpeg0-dev libjpeg62-turbo-dev libpng-dev libtiff-dev libgif-dev libexiv2-dev
    libwebp-dev libheif-dev libheif1 libde265-0 libde265-dev libdav1d6 libaom3 libx265-199 libvips-tools
    libgtest-dev libbenchmark-dev
    xvfb xauth imagemagick xdg-utils xdotool
    desktop-file-utils appstream
    zlib1g-dev libdeflate-dev qemu-user clang-format
    parallel
    libjpeg-turbo-progs valgrind
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
