#!/usr/bin/env bash
# The batch against vips: 50 photographs of 12 megapixels (made from the real photograph of
# prepare-inputs.sh), rotated 30 degrees, resized to 50 % and written as JPEG into a folder
# on disk; quillmar-batch in one process, vips as two processes side by side (one per
# core), each running its half of the files one after the other. Then one 24-megapixel
# photograph, quillmar-batch against the vips command line. Prints the median wall times
# over RUNS runs (default 3), the ratios, quillmar-batch's peak resident memory and the
# load average when the measurement started (other work on the machine skews the figures).
#
# Our results are flushed to disk before they replace anything; vips' are not, so the
# comparison is, if anything, in vips' favour.
#
# Beside vips, each job against its codec floor (see floor_batch): the batch job and web copies
# (--long-edge 1920 --smooth) of the same 50 photographs, each run alternately with its floor
# (see paired), with the CPU seconds of both beside the wall times.
#
# Usage: bench/batch_bench.sh [BUILD_DIR] [RUNS] [JOBS]   (JOBS: quillmar-batch's --jobs)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-3}
jobs_option=()
[ -n "${3:-}" ] && jobs_option=(--jobs "$3")
ours=${QUILLMAR_BATCH:-$build/app/batch/quillmar-batch}
count=50

bash bench/prepare-inputs.sh >/dev/null
if ! command -v vips >/dev/null || ! command -v bc >/dev/null; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get install -y -qq --no-install-recommends libvips-tools bc >/dev/null
fi

# Five different 12 MP photographs (crops of the source at different places, some
# mirrored), each copied ten times: 50 files of 4000 x 3000 pixels.
photo=/usr/share/backgrounds/mate/abstract/Elephants_5640x3172.jpg
set12=bench/data/batch-12mp
if [ ! -f "$set12/p$((count - 1)).jpg" ]; then
    mkdir -p "$set12"
    limits=(-limit width 64KP -limit height 64KP -limit area 1GP -limit memory 2GiB)
    for v in 0 1 2 3 4; do
        flop=()
        [ $((v % 2)) -eq 1 ] && flop=(-flop)
        convert "${limits[@]}" "$photo" -resize '4600x3172!' -crop "4000x3000+$((v * 150))+$((v * 40))" \
            +repage "${flop[@]}" -quality 92 "$set12/variant$v.jpg"
    done
    for n in $(seq 0 $((count - 1))); do
        cp "$set12/variant$((n % 5)).jpg" "$set12/p$n.jpg"
    done
fi
files=()
for n in $(seq 0 $((count - 1))); do
    files+=("$set12/p$n.jpg")
done
half=$((count / 2))

work=$(mktemp -d "${TMPDIR:-/var/tmp}/quillmar-batch-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Median wall time in seconds of a command run $runs times; the output folder is emptied
# before each run, outside the timing.
median() {
    local times=()
    for _ in $(seq "$runs"); do
        rm -rf "$work/out" && mkdir -p "$work/out"
        sync
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null 2>"$work/err" || { echo "failed: $*" >&2; cat "$work/err" >&2; exit 1; }
        end=$(date +%s.%N)
        times+=("$(echo "$end - $start" | bc -l)")
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]}'
}

# CPU seconds (user + system) that the shell of process id $1 has seen its finished
# children use so far.
children_cpu() {
    awk -v tick="$(getconf CLK_TCK)" '{printf "%.2f", ($16 + $17) / tick}' "/proc/$1/stat"
}

# Two commands (separated by --) run alternately, $runs times each, so that both see much
# the same load: prints the median wall times of each, the median of the rounds' ratios
# (first / second) and the CPU seconds (user + system) of each summed over the rounds, which
# other work on the machine skews far less than the wall times.
paired() {
    local first=() second=()
    while [ "$1" != "--" ]; do first+=("$1"); shift; done
    shift
    second=("$@")
    local a=() b=() ratios=() cpuA=0 cpuB=0 self=$BASHPID
    for _ in $(seq "$runs"); do
        local which
        for which in first second; do
            rm -rf "$work/out" && mkdir -p "$work/out"
            sync
            local start end before after
            before=$(children_cpu "$self")
            start=$(date +%s.%N)
            if [ $which = first ]; then
                "${first[@]}" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
            else
                "${second[@]}" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
            fi
            end=$(date +%s.%N)
            after=$(children_cpu "$self")
            if [ $which = first ]; then
                a+=("$(echo "$end - $start" | bc -l)")
                cpuA=$(echo "$cpuA + $after - $before" | bc -l)
            else
                b+=("$(echo "$end - $start" | bc -l)")
                cpuB=$(echo "$cpuB + $after - $before" | bc -l)
                ratios+=("$(echo "${a[-1]} / ${b[-1]}" | bc -l)")
            fi
        done
    done
    local mid='{v[NR]=$1} END {printf "%.3f", v[int((NR+1)/2)]}'
    printf '%s %s %s %s %s\n' "$(printf '%s\n' "${a[@]}" | sort -n | awk "$mid")" \
        "$(printf '%s\n' "${b[@]}" | sort -n | awk "$mid")" \
        "$(printf '%s\n' "${ratios[@]}" | sort -n | awk "$mid")" "$cpuA" "$cpuB"
}

vips_one() { # input output
    vips similarity "$1" "$work/out/$(basename "$1").v" --angle 30 --background '255 255 255' \
        --interpolate bilinear &&
        vips resize "$work/out/$(basename "$1").v" "$2[Q=75]" 0.5 --kernel linear &&
        rm -f "$work/out/$(basename "$1").v"
}
vips_half() { # files...
    for f in "$@"; do
        vips_one "$f" "$work/out/$(basename "$f")" || return 1
    done
}
vips_batch() {
    vips_half "${files[@]:0:half}" &
    local first=$!
    vips_half "${files[@]:half}"
    wait "$first"
}
export -f vips_one vips_half
ours_batch() {
    "$ours" "${jobs_option[@]}" --rotate 30 --width 50% --output-folder "$work/out" "${files[@]}"
}
single=bench/data/photo-6000x4000.jpg
ours_single() {
    "$ours" --rotate 30 --width 50% --output-folder "$work/out" "$single"
}
vips_single() {
    vips_one "$single" "$work/out/vips.jpg"
}

# The codec floor of a job: what the codecs alone cost for it, the least any program that
# reads these JPEGs and writes those results with libjpeg-turbo can take. The sources only
# decoded by djpeg, then the job's results (made once beforehand, outside the timing) only
# encoded by cjpeg into files that are flushed, as ours are; each half of the files in its own
# process (one per core).
web_option=(--long-edge 1920 --smooth)
ours_web() {
    "$ours" "${jobs_option[@]}" "${web_option[@]}" --output-folder "$work/out" "${files[@]}"
}
make_floor_inputs() { # name, ours-options...
    local name=$1
    shift
    rm -rf "$work/made-$name" "$work/ppm-$name" && mkdir -p "$work/made-$name" "$work/ppm-$name"
    "$ours" "$@" --output-folder "$work/made-$name" "${set12}/variant"*.jpg >/dev/null
    local n
    for n in $(seq 0 $((count - 1))); do
        djpeg -outfile "$work/ppm-$name/p$n.ppm" "$work/made-$name/variant$((n % 5)).jpg"
    done
}
decode_half() { # files...
    for f in "$@"; do djpeg -outfile /dev/null "$f" || return 1; done
}
encode_half() { # ppm files...
    for f in "$@"; do
        local out="$work/out/$(basename "$f" .ppm).jpg"
        cjpeg -quality 75 -outfile "$out" "$f" && sync "$out" || return 1
    done
}
export -f decode_half encode_half
floor_batch() { # name
    local ppms=()
    local n
    for n in $(seq 0 $((count - 1))); do ppms+=("$work/ppm-$1/p$n.ppm"); done
    decode_half "${files[@]:0:half}" &
    local first=$!
    decode_half "${files[@]:half}"
    wait "$first"
    encode_half "${ppms[@]:0:half}" &
    first=$!
    encode_half "${ppms[@]:half}"
    wait "$first"
}
if ! command -v djpeg >/dev/null || ! command -v cjpeg >/dev/null; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get install -y -qq --no-install-recommends libjpeg-turbo-progs >/dev/null
fi
make_floor_inputs turn --rotate 30 --width 50%
make_floor_inputs web "${web_option[@]}"

load=$(cut -d' ' -f1-3 /proc/loadavg)
echo "load average before: $load   (runs: $runs, ${jobs_option[*]:-jobs: default})"
# Each alternating with its floor, so both see much the same load.
read -r batch_ours batch_floor batch_ratio batch_ours_cpu batch_floor_cpu \
    <<<"$(paired ours_batch -- floor_batch turn)"
read -r web_ours web_floor web_ratio web_ours_cpu web_floor_cpu \
    <<<"$(paired ours_web -- floor_batch web)"
batch_vips=$(median vips_batch)
single_ours=$(median ours_single)
single_vips=$(median vips_single)
rm -rf "$work/out" && mkdir -p "$work/out"
/usr/bin/time -o "$work/peak" -f '%M' "$ours" "${jobs_option[@]}" --rotate 30 --width 50% \
    --output-folder "$work/out" "${files[@]:0:10}" >/dev/null
peak_kb=$(cat "$work/peak")
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"

printf '%-44s %9s %9s\n' "job" "median s" "ours/vips"
printf '%-44s %9s\n' "$count x 12 MP, quillmar-batch (one process)" "$batch_ours"
printf '%-44s %9s %9.3f\n' "$count x 12 MP, vips (two processes)" "$batch_vips" \
    "$(echo "$batch_ours / $batch_vips" | bc -l)"
printf '%-44s %9s %9s %9s %9s\n' "job" "median s" "ours/floor" "CPU s" "CPU ratio"
printf '%-44s %9s %9s %9s\n' "$count x 12 MP, quillmar-batch" "$batch_ours" "" \
    "$batch_ours_cpu"
printf '%-44s %9s %9.3f %9s %9.3f\n' "$count x 12 MP, codec floor (djpeg + cjpeg)" "$batch_floor" \
    "$batch_ratio" "$batch_floor_cpu" "$(echo "$batch_ours_cpu / $batch_floor_cpu" | bc -l)"
printf '%-44s %9s %9s %9s\n' "$count x 12 MP web copies, quillmar-batch" "$web_ours" "" \
    "$web_ours_cpu"
printf '%-44s %9s %9.3f %9s %9.3f\n' "$count x 12 MP web copies, codec floor" "$web_floor" \
    "$web_ratio" "$web_floor_cpu" "$(echo "$web_ours_cpu / $web_floor_cpu" | bc -l)"
echo "(target: each at most 1.15 of its floor; ours/floor is the median of the alternating"
echo " rounds' ratios, CPU the user + system seconds summed over the rounds)"
printf '%-44s %9s\n' "1 x 24 MP, quillmar-batch" "$single_ours"
printf '%-44s %9s %9.3f\n' "1 x 24 MP, vips command line" "$single_vips" \
    "$(echo "$single_ours / $single_vips" | bc -l)"
echo "quillmar-batch peak resident memory (10 x 12 MP): $((peak_kb / 1024)) MiB"
