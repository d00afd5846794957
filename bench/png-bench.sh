#!/usr/bin/env bash
# PNG save of a 12-megapixel photograph (a JPEG) and of two made pictures, one with grain and
# one smooth: ours against the vips command line in the same run, with file sizes and ratios
# (bench/PngBench.cpp).
# Usage: bench/png-bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-5}

bash bench/prepare-inputs.sh >/dev/null
if ! command -v vips >/dev/null; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get install -y -qq --no-install-recommends libvips-tools >/dev/null
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$build/bench/png_bench" bench/data/photo-4000x3000.jpg "$out" "$runs"
