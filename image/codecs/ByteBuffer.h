#pragma once

#include <cstddef>
#include <cstdint>

// A growable run of bytes for whole files: what a decoder reads and an encoder writes.
// It lives in LargeBlock memory, so a file of many megabytes costs a few huge-page faults
// rather than thousands of small ones, and new bytes start as zero.
//
// Threading: none of its own; one owner at a time.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ~ByteBuffer();
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Makes room for at least `capacity` bytes, keeping the content. False when out of memory.
    bool Reserve(size_t capacity);
    // Sets the size, growing the room as needed; new bytes are zero.
    bool Resize(size_t size);
    bool Append(const void* bytes, size_t count);
    // Takes the first `size` bytes of the room as written (by a library that wrote into
    // Data() directly); false when that is more than the room.
    bool Commit(size_t size);
    void Clear() { used = 0; }

    uint8_t* Data() { return block; }
    const uint8_t* Data() const { return block; }
    size_t Size() const { return used; }
    size_t Capacity() const { return capacity; }

private:
    uint8_t* block = nullptr;
    size_t used = 0;
    size_t capacity = 0;
};
