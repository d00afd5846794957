#pragma once

#include "RowKernels.h"

// The kernel set compiled for AVX2 (KernelsAvx2.cpp, the only file built with -mavx2).
// Only data crosses from that file to the rest of the program: the dispatch (baseline
// code) asks the processor first and only then calls through these pointers. The set is
// constant-initialised, so the AVX2 file runs no code at start-up either.
namespace quillmar::avx2 {

extern const RowKernels::KernelSet kKernels;

} // namespace quillmar::avx2
