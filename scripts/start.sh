#!/usr/bin/env bash
# Sets up, builds and starts Quillmar.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)"

if [ -x build/release/app/quillmar ]; then
    exec build/release/app/quillmar "$@"
fi
echo "Built the image core, its tests and benchmarks in build/release."
echo "The window program is not part of this build yet."
