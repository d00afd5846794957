#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ByteBuffer;
struct FailureReason;

// Bytes a file must start with for it to be read at all.
using HeadCheck = bool (*)(const uint8_t* head, size_t size);

// Reads a whole regular file into memory, after its first bytes have passed `headCheck`,
// so that a file that is no picture is refused before anything more of it is read.
// Anything that is not a regular file (a folder, a FIFO, a device) is refused without
// blocking, so a decoder can never hang on it. Files above 2 GB, and files that do not fit
// in the memory budget, are refused before they are read. On failure `reason` (when given)
// says why. With `bytes` null, the checks up to the first bytes' are all that is made.
bool ReadImageFile(const std::string& path, HeadCheck headCheck, ByteBuffer* bytes,
                   FailureReason* reason = nullptr);
