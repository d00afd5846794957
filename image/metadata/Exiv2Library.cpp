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
    });
}

} // namespace PhotoMetadataIo
