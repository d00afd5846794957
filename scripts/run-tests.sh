#!/usr/bin/env bash
# Sets up, builds and runs every test: once in the optimised configuration that ships, and
# once more with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== Release build and tests"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

echo "== Debian package: build, install, check, remove"
rm -f build/release/quillmar_*.deb
(cd build/release && cpack -G DEB >/dev/null)
bash scripts/check-package.sh build/release/quillmar_*.deb

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMAR_SANITIZE=ON \
    -DQUILLMAR_BUILD_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"

echo "== ThreadSanitizer build of the processing tests"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMAR_TSAN=ON \
    -DQUILLMAR_BUILD_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$jobs" --target processing_tests
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" \
    ctest --test-dir build/tsan/tests/processing --output-on-failure -j "$jobs"
