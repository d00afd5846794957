#include "Exiv2Library.h"

#include <mutex>

namespace PhotoMetadataIo {

namespace {

// The XMP toolkit asks for its lock around every call; it may ask again while it holds it.
std::recursive_mutex xmpToolkitMutex;

void LockXmpToolkit(void* data, bool lock) {
    auto* mutex = static_cast<std::recursive_mutex*>(data);
    if (lock) {
        mutex->lock();
    } else {
        mutex->unlock();
    }
}

} // namespace

void PrepareExiv2() {
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(LockXmpToolkit, &xmpToolkitMutex);
        // exiv2 does not know the schema of a JPEG's pointer to its extended XMP packet
        // (xmpNote:HasExtendedXMP) until a packet names it.
        Exiv2::XmpProperties::registerNs("http://ns.adobe.com/xmp/note/", "xmpNote");
    });
}

namespace {

// The XMP toolkit does not survive running out of memory while it starts (it crashes), so
// exiv2 is set up as the program starts, when memory is there, not at the first photo.
const bool preparedAtStart = [] {
    try {
        PrepareExiv2();
        return true;
    } catch (...) {
        return false; // tried again, under the once-flag, at the first photo
    }
}();

} // namespace

} // namespace PhotoMetadataIo
