#!/usr/bin/env bash
# Compares the whole chain on one 24-megapixel photograph against the tools people use
# today: rotate 30 degrees clockwise on white, resize to 50 %, write JPEG quality 75.
# Prints each tool's median wall time over RUNS runs (default 5) and the ratios.
# Usage: bench/compare-tools.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-5}

bash bench/prepare-inputs.sh >/dev/null
if ! command -v convert >/dev/null || ! command -v vips >/dev/null || ! command -v bc >/dev/null; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get install -y -qq --no-install-recommends imagemagick libvips-tools bc >/dev/null
fi

input=bench/data/photo-6000x4000.jpg
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Median wall time in seconds of a command run $runs times.
median() {
    local times=()
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s.%N)
        times+=("$(echo "$end - $start" | bc -l)")
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]}'
}

limits=(-limit width 64KP -limit height 64KP -limit area 1GP -limit memory 4GiB)
ours_tool=${QUILLMAR_BATCH:-$build/app/batch/quillmar-batch}
if [ -x "$ours_tool" ]; then
    cp "$input" "$out/ours.jpg"
    mkdir -p "$out/batch"
    ours=$(median "$ours_tool" --rotate 30 --width 50% --output-folder "$out/batch" "$out/ours.jpg")
    ours_name="quillmar-batch"
else
    ours=$(median "$build/bench/chain_bench" "$input" "$out/ours.jpg")
    ours_name="quillmar chain_bench"
fi
magick=$(median convert "${limits[@]}" "$input" -background white -rotate 30 -filter Triangle \
    -resize 50% -quality 75 "$out/magick.jpg")
# vips: a bilinear similarity transform (rotation) on white, then a linear resize.
vips_cli=$(median bash -c "vips similarity '$input' '$out/rot.v' --angle 30 --background '255 255 255' \
    --interpolate bilinear && vips resize '$out/rot.v' '$out/vips.jpg[Q=75]' 0.5 --kernel linear")

printf '%-24s %8s %8s\n' "tool" "median s" "x ours"
printf '%-24s %8s %8s\n' "$ours_name" "$ours" "1.00"
printf '%-24s %8s %8.2f\n' "ImageMagick convert" "$magick" "$(echo "$magick / $ours" | bc -l)"
printf '%-24s %8s %8.2f\n' "vips command line" "$vips_cli" "$(echo "$vips_cli / $ours" | bc -l)"
