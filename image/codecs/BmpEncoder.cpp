#include "../TwDIB.h"
#include "ByteBuffer.h"
#include "Encoders.h"

#include <cstring>

namespace {

void PutLittleEndian(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        at[i] = uint8_t(value >> (8 * i));
    }
}

} // namespace

// A BMP file is the 14-byte file header followed by the packed bitmap exactly as it lies in
// memory: header, colour table and bottom-up rows.
EncodeResult EncodeBmp(const TwDIB& image, ByteBuffer* out, const SaveOptions&) {
    const size_t blockSize = image.BlockSize();
    const uint64_t fileSize = 14 + uint64_t(blockSize);
    if (blockSize == 0 || fileSize > UINT32_MAX) {
        return false;
    }
    out->Clear();
    if (!out->Resize(size_t(fileSize))) {
        return false;
    }
    uint8_t* file = out->Data();
    file[0] = 'B';
    file[1] = 'M';
    PutLittleEndian(file + 2, uint32_t(fileSize), 4);
    PutLittleEndian(file + 6, 0, 4);
    PutLittleEndian(file + 10, uint32_t(14 + 40 + image.ColorTableSize()), 4);
    std::memcpy(file + 14, image.Block(), blockSize);
    return true;
}
