#!/usr/bin/env bash
# Sets up, builds and runs every test: once in the optimised configuration that ships, and
# once more with AddressSanitizer and UndefinedBehaviorSanitizer; the kernels once more
# unoptimised, on an emulated processor that reports no AVX2.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== Source layout: every C++ file as clang-format lays it out (.clang-format)"
bash scripts/check-format.sh

echo "== Release build and tests"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

echo "== AVX2 code kept apart: release programs, then unoptimised kernels on a processor without AVX"
bash scripts/check-isa-isolation.sh build/release build/release/app/quillmar \
    build/release/app/batch/quillmar-batch build/release/tests/image/image_tests
# Without optimisation every inline function and template instance is emitted as code of its
# own, which is where code compiled for AVX2 could be shared with the plain path: the check
# of the unoptimised binary finds any AVX instruction outside quillmar::avx2. The kernels
# then run on an emulated processor that reports no AVX (qemu, Nehalem), so the kernel
# choice takes the plain set. (qemu still executes AVX2 instructions if they are reached;
# that they cannot be is what the check shows.)
cmake -S . -B build/baseline -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLMAR_BUILD_BENCH=OFF >/dev/null
cmake --build build/baseline -j "$jobs" --target image_tests
bash scripts/check-isa-isolation.sh build/baseline build/baseline/tests/image/image_tests
QUILLMAR_EXPECT_NO_AVX2=1 qemu-x86_64 -cpu Nehalem build/baseline/tests/image/image_tests \
    --gtest_filter='KernelDispatch.*:Flip.*:Cut.*:Rotate.*:Resize.*:*FlipExamples*:*RotateSize*:*ResizeExamples*:*FastEqualsReference*1Threads_scalar'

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
