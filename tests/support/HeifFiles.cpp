/*
 * Builds HEIF files for tests in two ways. EncodeHeic has libheif code a picture, and EncodeHevc
 * walks the resulting box tree (meta, iprp, ipco, hvcC, iloc) to lift out the configuration and
 * the coded bytes. AssembleHeif writes ftyp, meta and mdat around any list of items without
 * libheif, so items may declare whatever sizes and references a test asks for. HeicGrid turns
 * coded tiles into such a list. Every multi-byte field, read or written, is big-endian.
 */
#include "HeifFiles.h"

#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <map>

namespace {

heif_error AppendTo(heif_context*, const void* data, size_t size, void* userdata) {
    static_cast<std::string*>(userdata)->append(static_cast<const char*>(data), size);
    return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// Bytes past the end of the string are skipped, so a truncated field yields only the bytes
// present; the bytes 00 00 01 10 read with count 4 give 272.
uint64_t BigEndian(const std::string& bytes, size_t at, unsigned count) {
    uint64_t value = 0;
    for (unsigned i = 0; i < count && at + i < bytes.size(); ++i) {
        value = value << 8 | uint8_t(bytes[at + i]);
    }
    return value;
}

// `bytes` may be wider than the value (a run of zeros for reserved fields): the bytes above
// its 64 bits are zero.
void Put(std::string* out, uint64_t value, unsigned bytes) {
    // Most significant byte first: value 0x1234 in 4 bytes gives 00 00 12 34.
    for (int shift = int(bytes - 1) * 8; shift >= 0; shift -= 8) {
        out->push_back(shift < 64 ? char(value >> shift) : '\0');
    }
}

// A box of this type around the body; a full box when `version` is not negative.
std::string Box(const char* type, const std::string& body, int version = -1, uint32_t flags = 0) {
    std::string box;
    // The size field counts the header too: a plain box's header is size and type (8 bytes), and a
    // full box adds one byte of version and three of flags (12), so an empty plain box has size 8.
    const size_t header = version < 0 ? 8 : 12;
    Put(&box, body.size() + header, 4);
    box += std::string(type, 4);
    if (version >= 0) {
        Put(&box, uint32_t(version) << 24 | flags, 4);
    }
    return box + body;
}

// The boxes of a run of a file: type -> (start of body, body size), first of each type.
std::map<std::string, std::pair<size_t, size_t>> Boxes(const std::string& file, size_t begin,
                                                       size_t end) {
    std::map<std::string, std::pair<size_t, size_t>> boxes;
    size_t at = begin;
    // Stops at the first box whose size is under 8 or runs past end, so a size field of 0 or 1
    // ends the walk.
    while (at + 8 <= end) {
        const uint64_t size = BigEndian(file, at, 4);
        const std::string type = file.substr(at + 4, 4);
        if (size < 8 || at + size > end) {
            break;
        }
        // emplace keeps the first box of each type; later boxes of that type are not listed.
        boxes.emplace(type, std::make_pair(at + 8, size_t(size - 8)));
        at += size;
    }
    return boxes;
}

} // namespace

std::string EncodeHeic(const TwDIB& picture) {
    const int width = picture.Width();
    const int height = picture.Height();
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    EXPECT_EQ(heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code,
              heif_error_Ok);
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y) {
        // Output row y takes source row height - 1 - y, so the rows come out in reverse order, and
        // channel c takes byte 2 - c, reversing each pixel's three bytes.
        const uint8_t* bgr = picture.Row(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                // Rows are addressed by stride, not 3 * width, because libheif may pad each plane
                // row.
                plane[size_t(y) * size_t(stride) + size_t(3 * x + c)] = bgr[3 * x + 2 - c];
            }
        }
    }
    heif_image_handle* handle = nullptr;
    EXPECT_EQ(heif_context_encode_image(context, image, encoder, nullptr, &handle).code,
              heif_error_Ok);
    std::string file;
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = AppendTo;
    // AppendTo receives &file as userdata and appends each chunk, so file holds the whole output
    // once heif_context_write returns.
    heif_context_write(context, &writer, &file);
    heif_image_handle_release(handle);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return file;
}

HevcPicture EncodeHevc(const TwDIB& picture) {
    const std::string file = EncodeHeic(picture);
    HevcPicture coded;
    coded.width = uint32_t(picture.Width());
    coded.height = uint32_t(picture.Height());
    const auto top = Boxes(file, 0, file.size());
    const auto meta = top.find("meta");
    EXPECT_NE(meta, top.end());
    if (meta == top.end()) {
        return coded;
    }
    const auto [metaStart, metaSize] = meta->second;
    // meta is a full box: the first 4 bytes of its body are version and flags, skipped before its
    // children are listed.
    const auto inMeta = Boxes(file, metaStart + 4, metaStart + metaSize);
    // libheif writes one picture: one configuration, one located item.
    const auto iprp = inMeta.at("iprp");
    const auto ipco = Boxes(file, iprp.first, iprp.first + iprp.second).at("ipco");
    const auto hvcC = Boxes(file, ipco.first, ipco.first + ipco.second).at("hvcC");
    coded.configuration = file.substr(hvcC.first, hvcC.second);
    const auto [ilocStart, ilocSize] = inMeta.at("iloc");
    // The first byte of iloc's body is its version; the two bytes after the flags give, in their
    // upper three nibbles, the byte widths of offsets, lengths and the base offset.
    const unsigned version = uint8_t(file[ilocStart]);
    const uint64_t sizes = BigEndian(file, ilocStart + 4, 2);
    const unsigned offsetBytes = (sizes >> 12) & 0xF;
    const unsigned lengthBytes = (sizes >> 8) & 0xF;
    const unsigned baseBytes = (sizes >> 4) & 0xF;
    size_t at = ilocStart + 6;
    // Item count and item IDs take 2 bytes before version 2 and 4 from it.
    const unsigned idBytes = version < 2 ? 2 : 4;
    const uint64_t items = BigEndian(file, at, idBytes);
    at += idBytes;
    EXPECT_EQ(items, 1U);
    at += idBytes + (version >= 1 ? 2 : 0) + 2; // ID, construction method, data reference
    const uint64_t base = BigEndian(file, at, baseBytes);
    at += baseBytes;
    const uint64_t extents = BigEndian(file, at, 2);
    at += 2;
    // Each extent starts at base + offset in the file; the extents joined in order are the item's
    // coded data.
    for (uint64_t e = 0; e < extents; ++e) {
        const uint64_t offset = BigEndian(file, at, offsetBytes);
        const uint64_t length = BigEndian(file, at + offsetBytes, lengthBytes);
        at += offsetBytes + lengthBytes;
        coded.data += file.substr(size_t(base + offset), size_t(length));
    }
    (void)ilocSize;
    return coded;
}

std::string GridDescriptor(int rows, int columns, uint32_t width, uint32_t height) {
    // Either side above 65535 switches both output size fields from 2 to 4 bytes; rows and columns
    // are stored minus one, so a 2 x 3 grid is stored as 1 and 2.
    const bool wide = width > 0xFFFF || height > 0xFFFF;
    std::string data;
    data.push_back(0);
    data.push_back(wide ? 1 : 0);
    data.push_back(char(rows - 1));
    data.push_back(char(columns - 1));
    Put(&data, width, wide ? 4 : 2);
    Put(&data, height, wide ? 4 : 2);
    return data;
}

std::string AssembleHeif(const std::vector<HeifItem>& items) {
    // Properties: each distinct configuration and each distinct size once.
    std::string ipco;
    std::map<std::string, uint32_t> configurations;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> sizes;
    uint32_t properties = 0;
    std::vector<std::vector<uint32_t>> associations(items.size());
    for (size_t k = 0; k < items.size(); ++k) {
        const HeifItem& item = items[k];
        if (!item.configuration.empty()) {
            // Property indices start at 1 and follow the order boxes are appended to ipco; a
            // repeated configuration gets its earlier index back, so two tiles alike in
            // configuration and size both associate with hvcC 1 and ispe 2.
            auto [at, added] = configurations.emplace(item.configuration, properties + 1);
            if (added) {
                ipco += Box("hvcC", item.configuration);
                ++properties;
            }
            // The high bit of a 16-bit association marks the property essential; ipma's flags of 1
            // select these 16-bit entries.
            associations[k].push_back(at->second | 0x8000); // essential
        }
        // Only an item declaring a nonzero width or height gets an ispe association.
        if (item.width != 0 || item.height != 0) {
            auto [at, added] =
                sizes.emplace(std::make_pair(item.width, item.height), properties + 1);
            if (added) {
                std::string ispe;
                Put(&ispe, item.width, 4);
                Put(&ispe, item.height, 4);
                ipco += Box("ispe", ispe, 0);
                ++properties;
            }
            associations[k].push_back(at->second);
        }
    }
    std::string ipma;
    // Entry count, then for each item its ID (k + 1), its association count in one byte and each
    // association in two.
    Put(&ipma, items.size(), 4);
    for (size_t k = 0; k < items.size(); ++k) {
        Put(&ipma, k + 1, 2);
        Put(&ipma, associations[k].size(), 1);
        for (const uint32_t index : associations[k]) {
            Put(&ipma, index, 2);
        }
    }
    const std::string iprp = Box("iprp", Box("ipco", ipco) + Box("ipma", ipma, 0, 1));

    std::string infes;
    for (size_t k = 0; k < items.size(); ++k) {
        std::string infe;
        // An infe of version 2: item ID, protection index 0, the four-character type and an empty
        // name ending in zero; flag 1 marks the item hidden.
        Put(&infe, k + 1, 2);
        Put(&infe, 0, 2);
        infe += items[k].type.substr(0, 4);
        infe.push_back('\0');
        infes += Box("infe", infe, 2, items[k].hidden ? 1 : 0);
    }
    std::string iinfBody;
    Put(&iinfBody, items.size(), 2);
    const std::string iinf = Box("iinf", iinfBody + infes, 0);

    std::string references;
    for (size_t k = 0; k < items.size(); ++k) {
        if (items[k].references.empty()) {
            continue;
        }
        std::string dimg;
        Put(&dimg, k + 1, 2);
        Put(&dimg, items[k].references.size(), 2);
        for (const uint32_t reference : items[k].references) {
            Put(&dimg, reference, 2);
        }
        references += Box("dimg", dimg);
    }
    // iref is left out entirely when no item has sources.
    const std::string iref = references.empty() ? "" : Box("iref", references, 0);

    std::string hdlr;
    Put(&hdlr, 0, 4);
    hdlr += "pict";
    Put(&hdlr, 0, 12);
    hdlr.push_back('\0');
    std::string pitm;
    // The primary item is ID 1, the first of the list.
    Put(&pitm, 1, 2);

    // Major brand heic, minor version 0, compatible brands mif1 and heic.
    std::string ftypBody = "heic";
    Put(&ftypBody, 0, 4);
    ftypBody += "mif1heic";
    const std::string ftyp = Box("ftyp", ftypBody);

    // Items with the same data share it: a grid of thousands of tiles stays small.
    std::string mdat;
    std::map<std::string, uint64_t> placed;
    std::vector<uint64_t> offsets;
    for (const HeifItem& item : items) {
        // Equal data strings map to the offset where the first was placed, so three tiles with the
        // same data add their bytes to mdat once and all three iloc entries point there.
        const auto [at, added] = placed.emplace(item.data, mdat.size());
        if (added) {
            mdat += item.data;
        }
        offsets.push_back(at->second);
    }
    // The locations depend on the meta box's size, which does not depend on them.
    auto meta = [&](uint64_t mdatData) {
        std::string iloc;
        Put(&iloc, 0x4400, 2); // offsets and lengths of 4 bytes, no base offset
        Put(&iloc, items.size(), 2);
        for (size_t k = 0; k < items.size(); ++k) {
            Put(&iloc, k + 1, 2);
            // Data reference index 0, then one extent: absolute file offset and length, 4 bytes
            // each.
            Put(&iloc, 0, 2);
            Put(&iloc, 1, 2);
            Put(&iloc, mdatData + offsets[k], 4);
            Put(&iloc, items[k].data.size(), 4);
        }
        return Box("meta",
                   Box("hdlr", hdlr, 0) + Box("pitm", pitm, 0) + Box("iloc", iloc, 0) + iinf +
                       iref + iprp,
                   0);
    };
    const size_t metaSize = meta(0).size();
    // mdat's body starts after ftyp, meta and mdat's own 8-byte header, which is the base added to
    // each item's place in mdat.
    return ftyp + meta(ftyp.size() + metaSize + 8) + Box("mdat", mdat);
}

std::string HeicGrid(const std::vector<HevcPicture>& tiles, int rows, int columns, uint32_t width,
                     uint32_t height, uint32_t tileWidth, uint32_t tileHeight) {
    std::vector<HeifItem> items(1);
    items[0].type = "grid";
    items[0].data = GridDescriptor(rows, columns, width, height);
    items[0].width = width;
    items[0].height = height;
    for (int k = 0; k < rows * columns; ++k) {
        // Tiles repeat in order: two pictures over a 2 x 2 grid give tiles 0, 1, 0, 1. Tile k gets
        // ID k + 2 because the grid holds ID 1.
        const HevcPicture& tile = tiles[size_t(k) % tiles.size()];
        HeifItem item;
        item.type = "hvc1";
        item.configuration = tile.configuration;
        item.data = tile.data;
        item.width = tileWidth != 0 ? tileWidth : tile.width;
        item.height = tileHeight != 0 ? tileHeight : tile.height;
        item.hidden = true;
        items[0].references.push_back(uint32_t(k + 2));
        items.push_back(std::move(item));
    }
    return AssembleHeif(items);
}
