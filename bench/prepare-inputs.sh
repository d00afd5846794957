#!/usr/bin/env bash
# Prepares the benchmark photographs in bench/data/: a 24-megapixel JPEG (6000 x 4000), a
# 12-megapixel PNG (4000 x 3000) and a 12-megapixel JPEG (4000 x 3000, cut as the first
# photograph of bench/batch_bench.sh's set), derived from a real photograph that Debian ships.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p data

photo=/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg
if [ ! -f "$photo" ] || ! command -v convert >/dev/null; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get install -y -qq --no-install-recommends mate-backgrounds imagemagick >/dev/null
fi
# ImageMagick's default policy limits pixel counts below these sizes; lift it for this call.
limits=(-limit width 64KP -limit height 64KP -limit area 1GP -limit memory 2GiB)
[ -f data/photo-6000x4000.jpg ] ||
    convert "${limits[@]}" "$photo" -resize '6000x4000!' -quality 92 data/photo-6000x4000.jpg
[ -f data/photo-4000x3000.png ] ||
    convert "${limits[@]}" "$photo" -resize '4000x3000!' data/photo-4000x3000.png
[ -f data/photo-4000x3000.jpg ] ||
    convert "${limits[@]}" "$photo" -resize '4600x3172!' -crop 4000x3000+0+0 +repage -quality 92 \
        data/photo-4000x3000.jpg
ls -l data
