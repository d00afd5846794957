#include "MemoryBudget.h"

#include "LargeBlock.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

std::atomic<uint64_t> testLimit{0};
thread_local uint64_t heldBytes = 0;

uint64_t PhysicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return UINT64_MAX;
    }
    return uint64_t(pages) * uint64_t(pageSize);
}

// The memory limit of the control group the process runs in (v2, then v1).
uint64_t GroupLimit() {
    for (const char* path :
         {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory/memory.limit_in_bytes"}) {
        if (FILE* file = std::fopen(path, "r")) {
            unsigned long long value = 0;
            const bool number = std::fscanf(file, "%llu", &value) == 1;
            std::fclose(file);
            if (number && value > 0) {
                return value;
            }
        }
    }
    return UINT64_MAX;
}

// What a resource limit leaves free, given the amount already in use ("max" is free).
uint64_t LeftUnder(int resource, uint64_t used) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return UINT64_MAX;
    }
    return limit.rlim_cur > used ? uint64_t(limit.rlim_cur) - used : 0;
}

// Virtual size and data size of the process now, from /proc/self/statm.
void CurrentUse(uint64_t* virtualBytes, uint64_t* dataBytes) {
    *virtualBytes = 0;
    *dataBytes = 0;
    if (FILE* file = std::fopen("/proc/self/statm", "r")) {
        unsigned long long size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
        if (std::fscanf(file, "%llu %llu %llu %llu %llu %llu", &size, &resident, &shared, &text,
                        &lib, &data) == 6) {
            const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
            *virtualBytes = size * page;
            *dataBytes = data * page;
        }
        std::fclose(file);
    }
}

uint64_t DerivedLimit() {
    uint64_t virtualBytes = 0;
    uint64_t dataBytes = 0;
    CurrentUse(&virtualBytes, &dataBytes);
    const uint64_t smallest =
        std::min({PhysicalMemory(), GroupLimit(), LeftUnder(RLIMIT_AS, virtualBytes),
                  LeftUnder(RLIMIT_DATA, dataBytes)});
    return smallest / 4 * 3;
}

} // namespace

namespace MemoryBudget {

uint64_t Limit() {
    const uint64_t forced = testLimit.load(std::memory_order_relaxed);
    if (forced != 0) {
        return forced;
    }
    // Measured once: later the process's own images would count against themselves.
    static const uint64_t derived = DerivedLimit();
    return derived;
}

void SetLimit(uint64_t bytes) {
    testLimit.store(bytes, std::memory_order_relaxed);
}

uint64_t Held() {
    return heldBytes + LargeBlock::KeptBytes();
}

bool Allows(uint64_t bytes) {
    const uint64_t limit = Limit();
    if (bytes > limit || heldBytes > limit - bytes) {
        return false;
    }
    // Kept blocks only speed a batch up: where they would make the step fail, they go.
    const uint64_t room = limit - bytes - heldBytes;
    if (LargeBlock::KeptBytes() > room) {
        LargeBlock::TrimKept(size_t(std::min<uint64_t>(room, SIZE_MAX)));
    }
    return true;
}

HeldScope::HeldScope(uint64_t bytes) : bytes(bytes) {
    heldBytes += bytes;
}

HeldScope::~HeldScope() {
    heldBytes -= bytes;
}

uint64_t ImageBytes(uint64_t width, uint64_t height) {
    return 40 + (width * 24 + 31) / 32 * 4 * height;
}

} // namespace MemoryBudget
