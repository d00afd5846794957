#!/usr/bin/env bash
# Renders the application's icon, app/resources/quillmar.svg, as the PNG sizes of the hicolor
# icon theme into app/resources/icons/hicolor. Run it after changing the SVG; a test checks
# that the PNG files match the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target render_icon
QT_QPA_PLATFORM=offscreen build/release/app/render_icon app/resources/quillmar.svg \
    app/resources/icons/hicolor 16 22 24 32 48 64 128 256
