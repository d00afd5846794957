#!/usr/bin/env bash
# Runs the window program's scenes under Xvfb and saves screenshots into a folder
# (default: screenshots/). Usage: scripts/screenshots.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath -m "${1:-screenshots}")

bash scripts/setup.sh
bash bench/prepare-inputs.sh >/dev/null
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target screenshot_tour splash_tour quillmar

work=$(mktemp -d)
trap 'kill "${compositor:-0}" "${xvfb:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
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

# The splash at start and as the about display, the icons on a light and a dark palette:
# without a compositing manager (no shadow), at 200 %, and with xcompmgr where it is
# installed (the shadow blends over the frame).
DISPLAY=$display QT_QPA_PLATFORM=xcb build/release/tests/gui/splash_tour "$folder/splash"
DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 \
    build/release/tests/gui/splash_tour "$folder/splash-200-percent"
DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 build/release/tests/gui/screenshot_tour \
    "$folder/200-percent" "$work/Elephants.jpg" "$work/Elephants small.png"
if command -v xcompmgr >/dev/null; then
    DISPLAY=$display xcompmgr >/dev/null 2>&1 &
    compositor=$!
    sleep 0.5
    DISPLAY=$display QT_QPA_PLATFORM=xcb build/release/tests/gui/splash_tour \
        "$folder/splash-composited"
fi
