#!/usr/bin/env bash
# Checks that code compiled for AVX2 cannot reach a processor without it.
#  1. The AVX2 object file gives the linker nothing it could pick for another file: every
#     symbol it defines with global or weak binding lies in quillmar::avx2. (An inline
#     function or template instance shared with baseline code is a weak symbol of both
#     files, and the linker keeps one copy for all.)
#  2. In each program given, no function outside quillmar::avx2 holds a VEX-coded (AVX)
#     instruction: baseline code is SSE2 at most.
# Usage: scripts/check-isa-isolation.sh BUILD_DIR [PROGRAM...]
set -euo pipefail

build=$1
shift
status=0

objects=$(find "$build" -path '*quillmar_image.dir/tool/KernelsAvx2.cpp.o')
if [ -z "$objects" ]; then
    echo "check-isa-isolation: no KernelsAvx2.cpp.o under $build" >&2
    exit 2
fi
for object in $objects; do
    # nm: an upper-case type is a global symbol (W/V weak, u unique); lower case is local.
    leaks=$(nm -C --defined-only "$object" |
        awk '$2 ~ /^[A-Zu]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }' |
        awk '{ head = $0; sub(/\(.*/, "", head) } head !~ /(^| )quillmar::avx2::/' || true)
    if [ -n "$leaks" ]; then
        echo "AVX2 code the linker may share with baseline code, in $object:"
        echo "$leaks" | sed 's/^/    /'
        status=1
    fi
done

for program in "$@"; do
    outside=$(objdump -d -C --no-show-raw-insn "$program" | awk '
        /^[0-9a-f]+ <.*>:$/ { name = substr($0, index($0, "<") + 1); sub(/>:$/, "", name); next }
        /^ *[0-9a-f]+:\t/ {
            split($0, field, "\t")
            head = name
            sub(/\(.*/, "", head) # template functions begin with their return type
            if (field[2] ~ /^v[a-z0-9]+ / && field[2] ~ /%[xyz]mm/ && head !~ /(^| )quillmar::avx2::/)
                seen[name] = 1
        }
        END { for (n in seen) print n }')
    if [ -n "$outside" ]; then
        echo "AVX instructions outside quillmar::avx2 in $program:"
        echo "$outside" | sort | sed 's/^/    /'
        status=1
    fi
done

if [ "$status" -eq 0 ]; then
    echo "check-isa-isolation: AVX2 code is confined to quillmar::avx2 ($objects${*:+ $*})"
fi
exit "$status"
