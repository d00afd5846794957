#pragma once

#include "PhotoMetadata.h"

// What of a photo's metadata leaves with a result. A photo published from a batch would
// otherwise carry where it was taken to wherever it goes.
//
// Threading: reentrant (exiv2's shared state is set up once, under a lock).
enum class MetadataPolicy {
    KeepAll,
    // Without anything that says where the photo was taken: the GPS block, maker notes'
    // place names, every XMP property (main and extended packet, any namespace) and PNG
    // text whose name says location (see LocationNames.h), and the place names of XMP and
    // IPTC; everything else stays.
    RemoveLocation,
    // Only the ICC profile, which the pixels need to look right, and an EXIF block that
    // says the picture is upright (orientation 1) beside it; nothing at all without one.
    OnlyColourProfile,
};

namespace PhotoMetadataIo {

// The blocks of `metadata` that the policy lets through. A block that cannot be read is
// dropped under any policy but KeepAll: what cannot be read cannot be checked for a place.
// Throws std::bad_alloc only.
PhotoMetadata ApplyPolicy(const PhotoMetadata& metadata, MetadataPolicy policy);

} // namespace PhotoMetadataIo
