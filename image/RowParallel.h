#pragma once

#include "CancelToken.h"

#include <functional>

// A small persistent pool that runs bands of image rows on all cores. Each band is a
// contiguous range of rows; since every row is computed on its own, the result is the same
// for any number of threads.
//
// Threading: For() may be called from any thread; calls are serialised, and the calling
// thread runs the first band itself. The body must not call For() again.
namespace RowParallel {

// Runs body(begin, end) over [0, rows) in bands. Small jobs (fewer than minRowsPerBand rows
// per thread) run on the calling thread alone. An exception thrown by a band is thrown again
// on the calling thread once every band has ended; when no thread can be started, the
// threads there are (at least the calling one) do the work.
//
// With a token that can be asked, the rows are handed out in small pieces with a look at the
// token before each, and no new piece starts once it is set: a result that nobody wants any
// more is abandoned within a few rows' time instead of at the end of the image. Returns false
// when the token was set by the end (the rows are then half-written and must be thrown away).
bool For(int rows, int minRowsPerBand, const std::function<void(int, int)>& body,
         CancelToken cancel = {});

// The number of threads used, the calling one included. Defaults to the number of cores.
int ThreadCount();
// Sets the number of threads (1 or more); mainly for tests and benchmarks.
void SetThreadCount(int threads);

} // namespace RowParallel
