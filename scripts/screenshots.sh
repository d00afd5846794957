#!/usr/bin/env bash
# Runs the window program's scenes under Xvfb and saves screenshots into a folder
# (default: screenshots/). Usage: scripts/screenshots.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath -m "${1:-screenshots}")

bash scripts/setup.sh
bash bench/prepare-inputs.sh >/dev/null
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target screenshot_tour quillmar

work=$(mktemp -d)
trap 'kill "${xvfb:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
cp bench/data/photo-6000x4000.jpg "$work/Elephants.jpg"
cp bench/data/photo-4000x3000.png "$work/Elephants small.png"
convert bench/data/photo-6000x4000.jpg -resize 50% "$work/Second photo.jpg"
echo "not a picture" > "$work/broken.gif"

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
export XDG_CONFIG_HOME="$work/config"
DISPLAY=$display QT_QPA_PLATFORM=xcb build/release/tests/gui/screenshot_tour "$folder" \
    "$work/Elephants.jpg" "$work/Elephants small.png" "$work/broken.gif" "$work/Second photo.jpg"
