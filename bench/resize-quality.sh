#!/usr/bin/env bash
# The smooth resize against vipsthumbnail and ImageMagick, in the same run.
#
# Quality: a zone plate and a line chart made here, and the real photograph of
# prepare-inputs.sh (4000 x 3000), each reduced to 50 %, 25 %, 10 % and to 1920 pixels on the
# long side by quillmar-batch --smooth, by vipsthumbnail and by ImageMagick's
# convert -resize. Per case: PSNR against a float Lanczos-3 reduction of the same source
# (higher is closer) and, on the zone plate, the residue where the correct result is flat
# grey (RMS in units of the full range; false rings show there). Results are PNG, so no
# encoder's loss enters the figures.
#
# Speed: 50 photographs of 12 megapixels (those of batch_bench.sh) reduced to 1920 pixels on
# the long side and written as JPEG quality 75: quillmar-batch in one process (smooth and
# plain), vipsthumbnail as two processes side by side (one per core). Median of RUNS runs.
#
# Usage: bench/resize-quality.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-3}
ours=${QUILLMAR_BATCH:-$build/app/batch/quillmar-batch}
measure=$build/bench/resize_quality

bash bench/prepare-inputs.sh >/dev/null
if ! command -v convert >/dev/null || ! command -v vipsthumbnail >/dev/null || ! command -v bc >/dev/null; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get install -y -qq --no-install-recommends imagemagick libvips-tools bc >/dev/null
fi
# batch_bench.sh makes the 12-megapixel set on its first run.
[ -f bench/data/batch-12mp/p49.jpg ] || bash bench/batch_bench.sh "$build" 1 >/dev/null

work=$(mktemp -d "${TMPDIR:-/var/tmp}/quillmar-resize-quality.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$measure" zoneplate "$work/zoneplate.png" 2000
"$measure" linechart "$work/linechart.png" 1200 800
cp bench/data/photo-4000x3000.png "$work/photo.png"
limits=(-limit width 64KP -limit height 64KP -limit area 1GP -limit memory 2GiB)

echo "quality (PSNR in dB against a float Lanczos-3; residue on the zone plate, lower is better)"
printf '%-10s %-6s %22s %22s %22s\n' source size quillmar vipsthumbnail imagemagick
for name in zoneplate linechart photo; do
    source=$work/$name.png
    read -r W H < <(identify -format '%w %h\n' "$source")
    for size in 50% 25% 10% 1920; do
        if [ "$size" = 1920 ]; then
            if [ "$W" -ge "$H" ]; then w=1920; h=$(((H * 1920 + W / 2) / W)); else h=1920; w=$(((W * 1920 + H / 2) / H)); fi
        else
            p=${size%\%}
            w=$(((W * p + 50) / 100)); h=$(((H * p + 50) / 100))
        fi
        out=$work/out-$name-${size%\%}
        mkdir -p "$out"
        "$ours" --smooth --width "$w" --height "$h" --output-folder "$out" "$source" >/dev/null
        vipsthumbnail "$source" -s "${w}x${h}!" -o "$out/vips.png"
        convert "${limits[@]}" "$source" -resize "${w}x${h}!" "$out/im.png"
        extra=()
        [ "$name" = zoneplate ] && extra=(--zoneplate)
        row=()
        for result in "$out/$name.png" "$out/vips.png" "$out/im.png"; do
            row+=("$("$measure" measure "$source" "$result" "${extra[@]}")")
        done
        printf '%-10s %-6s %22s %22s %22s\n' "$name" "$size" "${row[@]}"
    done
done

mapfile -t files < <(for n in $(seq 0 49); do echo "bench/data/batch-12mp/p$n.jpg"; done)
median() {
    local times=()
    for _ in $(seq "$runs"); do
        rm -rf "$work/batch" && mkdir -p "$work/batch"
        sync
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
        end=$(date +%s.%N)
        times+=("$(echo "$end - $start" | bc -l)")
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]}'
}
vips_two() {
    vipsthumbnail "${files[@]:0:25}" -s 1920 -o "$work/batch/%s.jpg[Q=75]" &
    local first=$!
    vipsthumbnail "${files[@]:25:25}" -s 1920 -o "$work/batch/%s.jpg[Q=75]"
    wait "$first"
}
echo
echo "speed: 50 photos of 4000 x 3000 to 1920 x 1440, JPEG quality 75 (load average $(cut -d' ' -f1 /proc/loadavg))"
t_vips=$(median vips_two)
t_smooth=$(median "$ours" --smooth --width 1920 --output-folder "$work/batch" "${files[@]}")
t_plain=$(median "$ours" --width 1920 --output-folder "$work/batch" "${files[@]}")
printf 'vipsthumbnail (2 processes) %8.3f s\n' "$t_vips"
printf 'quillmar --smooth           %8.3f s   %.2f of vipsthumbnail\n' "$t_smooth" "$(echo "$t_smooth / $t_vips" | bc -l)"
printf 'quillmar (bilinear)         %8.3f s   %.2f of vipsthumbnail\n' "$t_plain" "$(echo "$t_plain / $t_vips" | bc -l)"
