#pragma once

#include <cstdint>
#include <string>

class ByteBuffer;

// Reads a whole regular file into memory. Anything that is not a regular file (a folder,
// a FIFO, a device) is refused without blocking, so a decoder can never hang on it.
bool ReadWholeFile(const std::string& path, ByteBuffer* bytes);
