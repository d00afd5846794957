#!/usr/bin/env bash
# A lossless quarter turn of a 12-megapixel JPEG (4000 x 3000, made from the real photograph
# of prepare-inputs.sh): quillmar-batch --rotate 90 into a folder against
# `jpegtran -rotate 90 -perfect -copy all` followed by an fsync of its output (our results are
# flushed before they are put in place; the reference must pay for that too). Both whole
# processes, interleaved run by run, so both see the same load. Prints the medians over RUNS
# runs (default 9), the ratio (target: at most 1.1) and the load average at the start.
#
# Usage: bench/lossless_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-9}
ours=${QUILLMAR_BATCH:-$build/app/batch/quillmar-batch}

bash bench/prepare-inputs.sh >/dev/null
if ! command -v jpegtran >/dev/null || ! command -v bc >/dev/null; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get install -y -qq --no-install-recommends libjpeg-turbo-progs bc >/dev/null
fi
photo=bench/data/photo-4000x3000.jpg
if [ ! -f "$photo" ]; then
    convert bench/data/photo-6000x4000.jpg -resize '4000x3000!' -quality 92 "$photo"
fi

work=$(mktemp -d "${TMPDIR:-/var/tmp}/quillmar-lossless-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
now() { date +%s.%N; }

load=$(cut -d' ' -f1-3 /proc/loadavg)
ourTimes=()
refTimes=()
for _ in $(seq "$runs"); do
    rm -rf "$work/out" && mkdir -p "$work/out" && sync
    start=$(now)
    "$ours" --rotate 90 --output-folder "$work/out" "$photo" >/dev/null
    end=$(now)
    ourTimes+=("$(echo "$end - $start" | bc -l)")
    start=$(now)
    jpegtran -rotate 90 -perfect -copy all -outfile "$work/out/ref.jpg" "$photo"
    sync "$work/out/ref.jpg"
    end=$(now)
    refTimes+=("$(echo "$end - $start" | bc -l)")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]}'; }
ourMedian=$(median "${ourTimes[@]}")
refMedian=$(median "${refTimes[@]}")
cmp -s <(jpegtran -rotate 90 -perfect -copy none "$photo") <(jpegtran -copy none "$work/out/$(basename "$photo")") ||
    echo "note: the coefficients differ from jpegtran's (the encodings may still both be right)"
echo "lossless quarter turn, 12 MP, load at start: $load"
echo "  quillmar-batch:          ${ourMedian} s"
echo "  jpegtran + fsync:        ${refMedian} s"
echo "  ratio:                   $(echo "$ourMedian / $refMedian" | bc -l | cut -c1-5) (target <= 1.1)"
