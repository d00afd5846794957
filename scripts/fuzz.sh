#!/usr/bin/env bash
# Fuzzes LoadImageFile for a bounded time per format, starting from a seed corpus of each
# format, and the metadata path ("meta": reading a file's EXIF, XMP, IPTC and ICC profile
# and writing them into a JPEG, PNG and TIFF). Usage: scripts/fuzz.sh [SECONDS] [FORMAT...]
# (default 300 seconds; formats jpg png gif tif bmp bmp-rle webp heif meta, where bmp-rle
# starts from run-length BMPs only and heif from AVIF and HEIC files). Findings land in fuzz/artifacts/; the grown corpus in
# fuzz/corpus-work/. Every run ends with the figures libFuzzer prints (runs, coverage).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true
formats=("$@")
if [ ${#formats[@]} -eq 0 ]; then
    formats=(jpg png gif tif bmp bmp-rle webp heif meta)
fi

bash scripts/setup.sh
if ! command -v clang++ >/dev/null || ! dpkg-query -W libclang-rt-14-dev >/dev/null 2>&1; then
    apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLMAR_FUZZ=ON -DQUILLMAR_BUILD_TESTS=OFF -DQUILLMAR_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target load_image_fuzzer metadata_fuzzer \
    make_fuzz_corpus

mkdir -p fuzz/corpus-work fuzz/artifacts
# The libraries' own leaks (tests/lsan.supp) are not findings of ours.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
build/fuzz/fuzz/make_fuzz_corpus fuzz/corpus-work/seeds
for format in "${formats[@]}"; do
    mkdir -p "fuzz/corpus-work/$format"
    echo "== $format for ${seconds}s"
    fuzzer=load_image_fuzzer
    if [ "$format" = meta ]; then
        fuzzer=metadata_fuzzer
    fi
    "build/fuzz/fuzz/$fuzzer" "fuzz/corpus-work/$format" "fuzz/corpus-work/seeds/$format" \
        -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix=fuzz/artifacts/ -print_final_stats=1 2>&1 |
        grep -E '^(#[0-9]+ *DONE|stat::|==|SUMMARY|artifact|Running)' || true
done
