#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A JPEG's extended XMP: the part of its XMP that does not fit into the one segment of the
// main packet (a phone's depth map, an editor's history). It is split over APP1 segments
// headed "http://ns.adobe.com/xmp/extension/", each with the packet's identifier (the MD5
// of the whole extended packet, 32 upper-case hexadecimal digits), the packet's full length
// and the offset of its piece; the main packet names the identifier in
// xmpNote:HasExtendedXMP. exiv2 neither reads nor writes these segments.
//
// Threading: pure functions.
namespace ExtendedXmp {

// The identifier of `packet` as the segments and the main packet's pointer give it.
std::string Guid(const std::vector<uint8_t>& packet);

// The extended packet that `guid` names, put together from the segments at the head of the
// JPEG file `data`, or nothing when it is not all there: no segment with that identifier, a
// piece missing, pieces that disagree about the length or lie beyond it, a packet longer
// than `maxBytes`, or pieces whose MD5 is not the identifier. Segments of other identifiers
// are passed over. Never allocates more than the pieces found hold.
std::vector<uint8_t> Read(const uint8_t* data, size_t size, const std::string& guid,
                          size_t maxBytes);

// Copies the JPEG file `data` into `out` with `packet` split into extension segments (as
// large as a segment allows, in order) right after its main XMP segment, whose pointer must
// already name `guid`; any extension segments the file had are left out. False, with `out`
// untouched, when the file has no main XMP segment or its head is not well-formed.
bool Insert(const uint8_t* data, size_t size, const std::vector<uint8_t>& packet,
            const std::string& guid, std::vector<uint8_t>* out);

} // namespace ExtendedXmp
