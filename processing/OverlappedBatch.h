#pragma once

#include "BatchEngine.h"

#include <atomic>
#include <cstddef>
#include <list>
#include <string>
#include <vector>

class BatchObserver;
class PreviewView;
struct ProcessRequest;

// The overlapped part of the batch (see BatchEngine.h): the files from one point on, with
// two reading threads, a processing and a writing thread, each file's reports held until
// its turn.
namespace BatchEngine::Overlapped {

// A report of a file, held until the file's turn: a progress figure, the progress text, or
// a failure for the request's failure report.
struct Event {
    enum Kind { Percent, Text, Failure } kind;
    double percent = 0;
    std::string text;
    RunResult failure;
};

// How a run of overlapped files ended. Stopped: by the user, or for want of memory to mark
// a file (as after a stop). RepeatAlone: the file at WindowStop::index failed and is done
// again on its own. Broken: the overlapped run could not go on (no memory for a thread or
// its bookkeeping); the batch goes on one file at a time from that file, or, when it is
// done already (BrokenAfterDone), from the file after it once its status is set.
enum class WindowEnd { Finished, Stopped, RepeatAlone, Broken, BrokenAfterDone };

// Where a run ended, for the one file the batch goes on with.
struct WindowStop {
    size_t index = 0;
    RunResult result = RunResult::Failed(); // BrokenAfterDone: the file's result
    std::list<Event> shown;                 // the file's reports, the first `shownCount` passed on
    size_t shownCount = 0;
};

// Runs the items from `first` on, at most `cap` files under way, until they are all done,
// the user stops, or the batch must go on one file at a time (see WindowEnd). `bases` are
// the files' progress starts; `peak` learns the most files under way at once.
//
// Threading: on the batch's worker thread; the three threads it starts have ended when it
// returns.
WindowEnd Run(const ProcessRequest& perFile, PreviewView* view, BatchObserver* observer,
              const std::vector<BatchItem>& items, const std::vector<float>& bases, int cap,
              size_t first, WindowStop* stop, std::atomic<int>* peak);

} // namespace BatchEngine::Overlapped
