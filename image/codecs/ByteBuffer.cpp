/*
 * Keeps one LargeBlock region of `capacity` bytes, of which the first `used` bytes are content.
 * Only Reserve replaces the region, copying the content across; Resize, Append and Commit move the
 * used mark inside it, growing the region first when needed.
 */
#include "ByteBuffer.h"

#include "../LargeBlock.h"

#include <algorithm>
#include <cstring>

ByteBuffer::~ByteBuffer() {
    LargeBlock::Release(block, capacity);
}

bool ByteBuffer::Reserve(size_t wanted) {
    if (wanted <= capacity) {
        return true;
    }
    auto* grown = static_cast<uint8_t*>(LargeBlock::AllocateZeroed(wanted));
    if (grown == nullptr) {
        return false;
    }
    if (used > 0) {
        std::memcpy(grown, block, used);
    }
    LargeBlock::Release(block, capacity);
    block = grown;
    capacity = wanted;
    return true;
}

bool ByteBuffer::Resize(size_t size) {
    // Growth at least doubles the room, so a run of small resizes copies the content only a
    // logarithmic number of times.
    if (size > capacity && !Reserve(std::max(size, capacity * 2))) {
        return false;
    }
    if (size > used) {
        // Room that was used before and given back may hold old bytes.
        std::memset(block + used, 0, size - used);
    }
    used = size;
    return true;
}

bool ByteBuffer::Append(const void* bytes, size_t count) {
    if (used + count > capacity && !Reserve(std::max(used + count, capacity * 2 + 4096))) {
        return false;
    }
    std::memcpy(block + used, bytes, count);
    used += count;
    return true;
}

bool ByteBuffer::Commit(size_t size) {
    if (size > capacity) {
        return false;
    }
    // Nothing is zeroed here: the bytes up to `size` are taken as they lie.
    used = size;
    return true;
}
