#include "RowParallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Rows handed to a body in one piece when the work can be cancelled; small enough that a
// band of a 6000-pixel-wide rotation takes a few milliseconds.
constexpr int kCancellableChunk = 32;

// Bands per thread of one call, at most.
constexpr int kBandsPerThread = 4;

class RowPool {
public:
    RowPool() : threadCount(std::max(1u, std::thread::hardware_concurrency())) {}

    ~RowPool() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (auto& worker : workers) {
            worker.join();
        }
    }

    int Threads() const { return threadCount.load(); }
    void SetThreads(int threads) { threadCount.store(std::max(1, threads)); }

    void For(int rows, int minRowsPerBand, const std::function<void(int, int)>& body) {
        int wanted = std::min(Threads(), rows / std::max(1, minRowsPerBand));
        if (wanted <= 1) {
            body(0, rows);
            return;
        }
        std::lock_guard serial(callMutex);
        try {
            EnsureWorkers(wanted - 1);
        } catch (const std::exception&) {
            // No memory for another thread: the threads there are do the work.
        }
        wanted = std::min(wanted, int(workers.size()) + 1);
        if (wanted <= 1) {
            body(0, rows);
            return;
        }
        // More bands than threads, taken in turn by whichever thread is free: when other
        // work shares the cores (a batch reads and writes other files meanwhile), a thread
        // that got less time takes fewer bands instead of holding the others up.
        const int bands = std::max(
            wanted, std::min(wanted * kBandsPerThread, rows / std::max(1, minRowsPerBand)));
        {
            std::lock_guard lock(mutex);
            job = &body;
            jobRows = rows;
            jobBands = bands;
            nextBand = 0;
            pendingBands = bands;
            ++generation;
        }
        wake.notify_all();
        std::unique_lock lock(mutex);
        while (nextBand < jobBands) {
            const int band = nextBand++;
            lock.unlock();
            RunBand(body, band, rows, bands);
            lock.lock();
            --pendingBands;
        }
        done.wait(lock, [&] { return pendingBands == 0; });
        job = nullptr;
        // A band that failed (out of memory) fails the whole call, on the calling thread.
        if (failure) {
            std::exception_ptr thrown = std::move(failure);
            failure = nullptr;
            std::rethrow_exception(thrown);
        }
    }

private:
    void RunBand(const std::function<void(int, int)>& body, int band, int rows, int bands) {
        const int begin = int(int64_t(rows) * band / bands);
        const int end = int(int64_t(rows) * (band + 1) / bands);
        if (begin >= end) {
            return;
        }
        try {
            body(begin, end);
        } catch (...) {
            std::lock_guard lock(mutex);
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }

    void EnsureWorkers(int count) {
        while (int(workers.size()) < count) {
            workers.emplace_back([this] { WorkerLoop(); });
        }
    }

    void WorkerLoop() {
        uint64_t seen = 0;
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock,
                      [&] { return stopping || (generation != seen && nextBand < jobBands); });
            if (stopping) {
                return;
            }
            if (nextBand >= jobBands) {
                seen = generation;
                continue;
            }
            const int band = nextBand++;
            const auto* body = job;
            const int rows = jobRows;
            const int bands = jobBands;
            lock.unlock();
            RunBand(*body, band, rows, bands);
            lock.lock();
            if (--pendingBands == 0) {
                done.notify_all();
            }
        }
    }

    std::atomic<int> threadCount;
    std::mutex callMutex; // one For() at a time
    std::mutex mutex;     // guards everything below
    std::condition_variable wake;
    std::condition_variable done;
    std::vector<std::thread> workers;
    const std::function<void(int, int)>* job = nullptr;
    int jobRows = 0;
    int jobBands = 0;
    int nextBand = 0;
    int pendingBands = 0;
    uint64_t generation = 0;
    bool stopping = false;
    std::exception_ptr failure; // the first exception of the current call's bands
};

RowPool& Pool() {
    static RowPool pool;
    return pool;
}

} // namespace

namespace RowParallel {

bool For(int rows, int minRowsPerBand, const std::function<void(int, int)>& body,
         CancelToken cancel) {
    if (!cancel.CanBeRequested()) {
        Pool().For(rows, minRowsPerBand, body);
        return true;
    }
    // Each band is run in chunks with a look at the token before each.
    const std::function<void(int, int)> chunked = [&body, cancel](int begin, int end) {
        for (int row = begin; row < end; row += kCancellableChunk) {
            if (cancel.Requested()) {
                return;
            }
            body(row, std::min(end, row + kCancellableChunk));
        }
    };
    Pool().For(rows, minRowsPerBand, chunked);
    return !cancel.Requested();
}

int ThreadCount() {
    return Pool().Threads();
}

void SetThreadCount(int threads) {
    Pool().SetThreads(threads);
}

} // namespace RowParallel
