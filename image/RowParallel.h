#pragma once

#include <atomic>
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
void For(int rows, int minRowsPerBand, const std::function<void(int, int)>& body);

// While one lives on a thread, the For() calls made from that thread look at `flag` between
// bands of rows and start no new band once it is set: a result that nobody wants any more is
// abandoned within one band's time instead of at the end of the image. The operation that
// called For() then sees Cancelled() and reports failure; its target is half-written and
// must be thrown away.
class ScopedCancellation {
public:
    explicit ScopedCancellation(const std::atomic<bool>* flag);
    ~ScopedCancellation();
    ScopedCancellation(const ScopedCancellation&) = delete;
    ScopedCancellation& operator=(const ScopedCancellation&) = delete;

private:
    const std::atomic<bool>* previous;
};

// True when the calling thread's cancellation flag (if any) is set.
bool Cancelled();

// The number of threads used, the calling one included. Defaults to the number of cores.
int ThreadCount();
// Sets the number of threads (1 or more); mainly for tests and benchmarks.
void SetThreadCount(int threads);

} // namespace RowParallel
