#include "HeifBoxes.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace HeifBoxes {

namespace {

constexpr uint32_t FourCc(const char (&name)[5]) {
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
           uint32_t(uint8_t(name[2])) << 8 | uint32_t(uint8_t(name[3]));
}

// How far derivations may reach: a grid below an identity below an overlay is three.
constexpr int kMostDerivationSteps = 8;

// Big-endian fields from a bounded run of bytes. A read past the end gives 0 and marks
// the reader as failed, so a run of reads is checked once at its end.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : at(data), end(data + size) {}

    uint64_t Read(unsigned bytes) {
        if (size_t(end - at) < bytes) {
            failed = true;
            at = end;
            return 0;
        }
        uint64_t value = 0;
        for (unsigned i = 0; i < bytes; ++i) {
            value = value << 8 | at[i];
        }
        at += bytes;
        return value;
    }
    uint32_t U8() { return uint32_t(Read(1)); }
    uint32_t U16() { return uint32_t(Read(2)); }
    uint32_t U32() { return uint32_t(Read(4)); }
    void Skip(size_t bytes) {
        if (size_t(end - at) < bytes) {
            failed = true;
            at = end;
            return;
        }
        at += bytes;
    }
    size_t Left() const { return size_t(end - at); }
    const uint8_t* Here() const { return at; }
    bool Failed() const { return failed; }

private:
    const uint8_t* at;
    const uint8_t* end;
    bool failed = false;
};

struct Box {
    uint32_t type = 0;
    const uint8_t* body = nullptr;
    size_t size = 0;
};

// The boxes of a run of bytes, in order. False when a box runs past the end.
bool Children(const uint8_t* data, size_t size, std::vector<Box>* boxes) {
    Reader reader(data, size);
    while (reader.Left() >= 8) {
        const uint8_t* start = reader.Here();
        uint64_t length = reader.U32();
        Box box;
        box.type = reader.U32();
        if (length == 1) {
            length = reader.Read(8);
        } else if (length == 0) {
            length = reader.Left() + 8; // to the end of the run
        }
        if (box.type == FourCc("uuid")) {
            reader.Skip(16);
        }
        const size_t header = size_t(reader.Here() - start);
        if (reader.Failed() || length < header || length - header > reader.Left()) {
            return false;
        }
        box.body = reader.Here();
        box.size = size_t(length - header);
        reader.Skip(box.size);
        boxes->push_back(box);
    }
    return reader.Left() == 0;
}

const Box* First(const std::vector<Box>& boxes, uint32_t type) {
    for (const Box& box : boxes) {
        if (box.type == type) {
            return &box;
        }
    }
    return nullptr;
}

struct Extent {
    uint64_t offset = 0;
    uint64_t length = 0;
};

struct Location {
    unsigned method = 0;
    uint64_t baseOffset = 0;
    std::vector<Extent> extents;
};

struct Size {
    uint32_t width = 0;
    uint32_t height = 0;
};

// What the survey reads of the meta box, as libheif reads it.
struct Items {
    std::map<uint32_t, uint32_t> types; // item -> type
    // item -> the first 'dimg' reference list it makes
    std::map<uint32_t, std::vector<uint32_t>> derivedFrom;
    std::vector<Box> properties;                            // ipco's children, index - 1
    std::map<uint32_t, std::vector<uint32_t>> associations; // item -> property indexes
    std::map<uint32_t, Location> locations;
    const Box* idat = nullptr;
    const uint8_t* file = nullptr;
    size_t fileSize = 0;
};

bool ReadItemTypes(const Box& iinf, Items* items) {
    Reader reader(iinf.body, iinf.size);
    const uint32_t version = reader.U8();
    reader.Skip(3);
    reader.Skip(version == 0 ? 2 : 4); // the entry count; the boxes themselves count
    if (reader.Failed()) {
        return false;
    }
    std::vector<Box> entries;
    if (!Children(reader.Here(), reader.Left(), &entries)) {
        return false;
    }
    for (const Box& entry : entries) {
        if (entry.type != FourCc("infe")) {
            continue;
        }
        Reader infe(entry.body, entry.size);
        const uint32_t infeVersion = infe.U8();
        infe.Skip(3);
        if (infeVersion < 2) {
            continue; // no item type: not a picture
        }
        const uint32_t id = infeVersion == 2 ? infe.U16() : infe.U32();
        infe.Skip(2);
        const uint32_t type = infe.U32();
        if (infe.Failed()) {
            return false;
        }
        items->types.emplace(id, type);
    }
    return true;
}

// libheif reads the references one after the other, each a box header and its fields.
bool ReadReferences(const Box& iref, Items* items) {
    Reader reader(iref.body, iref.size);
    const uint32_t version = reader.U8();
    reader.Skip(3);
    const unsigned idBytes = version == 0 ? 2 : 4;
    while (!reader.Failed() && reader.Left() > 0) {
        const uint64_t length = reader.U32();
        const uint32_t type = reader.U32();
        if (length == 1) {
            reader.Skip(8);
        }
        if (type == FourCc("uuid")) {
            reader.Skip(16);
        }
        const auto from = uint32_t(reader.Read(idBytes));
        const uint32_t count = reader.U16();
        std::vector<uint32_t> to;
        for (uint32_t i = 0; i < count && !reader.Failed(); ++i) {
            to.push_back(uint32_t(reader.Read(idBytes)));
        }
        if (reader.Failed()) {
            return false;
        }
        if (type == FourCc("dimg")) {
            items->derivedFrom.emplace(from, std::move(to));
        }
    }
    return !reader.Failed();
}

bool ReadProperties(const Box& iprp, Items* items) {
    std::vector<Box> children;
    if (!Children(iprp.body, iprp.size, &children)) {
        return false;
    }
    const Box* ipco = First(children, FourCc("ipco"));
    const Box* ipma = First(children, FourCc("ipma"));
    if (ipco == nullptr || ipma == nullptr ||
        !Children(ipco->body, ipco->size, &items->properties)) {
        return false;
    }
    Reader reader(ipma->body, ipma->size);
    const uint32_t version = reader.U8();
    const uint32_t flags = uint32_t(reader.Read(3));
    const uint32_t entries = reader.U32();
    for (uint32_t i = 0; i < entries && !reader.Failed() && reader.Left() > 0; ++i) {
        const uint32_t id = version < 1 ? reader.U16() : reader.U32();
        const uint32_t count = reader.U8();
        std::vector<uint32_t> indexes;
        for (uint32_t k = 0; k < count; ++k) {
            indexes.push_back((flags & 1) != 0 ? reader.U16() & 0x7FFF : reader.U8() & 0x7F);
        }
        items->associations.emplace(id, std::move(indexes));
    }
    return !reader.Failed();
}

bool ReadLocations(const Box& iloc, Items* items) {
    Reader reader(iloc.body, iloc.size);
    const uint32_t version = reader.U8();
    reader.Skip(3);
    const uint32_t sizes = reader.U16();
    const unsigned offsetBytes = (sizes >> 12) & 0xF;
    const unsigned lengthBytes = (sizes >> 8) & 0xF;
    const unsigned baseBytes = (sizes >> 4) & 0xF;
    const unsigned indexBytes = version > 1 ? sizes & 0xF : 0;
    const uint32_t count = version < 2 ? reader.U16() : reader.U32();
    for (uint32_t i = 0; i < count && !reader.Failed(); ++i) {
        const uint32_t id = version < 2 ? reader.U16() : reader.U32();
        Location location;
        if (version >= 1) {
            location.method = reader.U16() & 0xF;
        }
        reader.Skip(2); // data_reference_index
        location.baseOffset = baseBytes == 4 || baseBytes == 8 ? reader.Read(baseBytes) : 0;
        const uint32_t extents = reader.U16();
        for (uint32_t e = 0; e < extents && !reader.Failed(); ++e) {
            if (indexBytes == 4 || indexBytes == 8) {
                reader.Skip(indexBytes);
            }
            Extent extent;
            extent.offset = offsetBytes == 4 || offsetBytes == 8 ? reader.Read(offsetBytes) : 0;
            extent.length = lengthBytes == 4 || lengthBytes == 8 ? reader.Read(lengthBytes) : 0;
            location.extents.push_back(extent);
        }
        items->locations.emplace(id, std::move(location));
    }
    return !reader.Failed();
}

// The first `wanted` bytes of an item's data, from the file (method 0) or the idat box
// (method 1); fewer when the data is shorter. Empty when the data is not in the file.
std::optional<std::vector<uint8_t>> ItemData(const Items& items, uint32_t id, size_t wanted) {
    const auto found = items.locations.find(id);
    if (found == items.locations.end()) {
        return std::nullopt;
    }
    const Location& location = found->second;
    const uint8_t* base = nullptr;
    uint64_t available = 0;
    if (location.method == 0) {
        base = items.file;
        available = items.fileSize;
    } else if (location.method == 1 && items.idat != nullptr) {
        base = items.idat->body;
        available = items.idat->size;
    } else {
        return std::nullopt;
    }
    std::vector<uint8_t> data;
    for (const Extent& extent : location.extents) {
        const uint64_t start = location.baseOffset + extent.offset;
        if (start < location.baseOffset || start > available || extent.length > available - start) {
            return std::nullopt;
        }
        const size_t take = size_t(std::min<uint64_t>(extent.length, wanted - data.size()));
        data.insert(data.end(), base + start, base + start + take);
        if (data.size() == wanted) {
            break;
        }
    }
    return data;
}

const Box* Property(const Items& items, uint32_t index) {
    return index >= 1 && index <= items.properties.size() ? &items.properties[index - 1] : nullptr;
}

// The item's size: its last ispe, as libheif takes it.
std::optional<Size> DeclaredSize(const Items& items, uint32_t id) {
    const auto found = items.associations.find(id);
    if (found == items.associations.end()) {
        return std::nullopt;
    }
    std::optional<Size> size;
    for (const uint32_t index : found->second) {
        const Box* property = Property(items, index);
        if (property != nullptr && property->type == FourCc("ispe")) {
            Reader reader(property->body, property->size);
            reader.Skip(4);
            Size read;
            read.width = reader.U32();
            read.height = reader.U32();
            if (!reader.Failed()) {
                size = read;
            }
        }
    }
    return size;
}

bool TurnedMirroredOrCut(const Items& items, uint32_t id) {
    const auto found = items.associations.find(id);
    if (found == items.associations.end()) {
        return false;
    }
    return std::any_of(found->second.begin(), found->second.end(), [&](uint32_t index) {
        const Box* property = Property(items, index);
        return property != nullptr &&
               (property->type == FourCc("irot") || property->type == FourCc("imir") ||
                property->type == FourCc("clap"));
    });
}

bool QuarterTurned(const Items& items, uint32_t id) {
    const auto found = items.associations.find(id);
    if (found == items.associations.end()) {
        return false;
    }
    return std::any_of(found->second.begin(), found->second.end(), [&](uint32_t index) {
        const Box* property = Property(items, index);
        // The angle in quarter turns, in the low two bits of the one byte.
        return property != nullptr && property->type == FourCc("irot") && property->size >= 1 &&
               (property->body[0] & 1) != 0;
    });
}

// The item's first hvcC as libheif finds it (it gives up at an index that names nothing),
// made into the parameter sets libheif pushes to the decoder. Nothing when there is none.
std::optional<std::vector<uint8_t>> HevcHeaders(const Items& items, uint32_t id, bool* damaged) {
    const auto found = items.associations.find(id);
    if (found == items.associations.end()) {
        return std::nullopt;
    }
    for (const uint32_t index : found->second) {
        const Box* property = Property(items, index);
        if (property == nullptr) {
            return std::nullopt;
        }
        if (property->type != FourCc("hvcC")) {
            continue;
        }
        Reader reader(property->body, property->size);
        reader.Skip(22);
        const uint32_t arrays = reader.U8();
        std::vector<uint8_t> headers;
        for (uint32_t a = 0; a < arrays && !reader.Failed(); ++a) {
            reader.Skip(1);
            const uint32_t units = reader.U16();
            for (uint32_t u = 0; u < units && !reader.Failed(); ++u) {
                const uint32_t length = reader.U16();
                const uint8_t* unit = reader.Here();
                reader.Skip(length);
                if (length == 0 || reader.Failed()) {
                    continue; // libheif leaves empty units out
                }
                for (int shift = 24; shift >= 0; shift -= 8) {
                    headers.push_back(uint8_t(length >> shift));
                }
                headers.insert(headers.end(), unit, unit + length);
            }
        }
        if (reader.Failed()) {
            *damaged = true;
        }
        return headers;
    }
    return std::nullopt;
}

bool IsCoded(uint32_t type) {
    return type == FourCc("hvc1") || type == FourCc("av01");
}

bool IsDerived(uint32_t type) {
    return type == FourCc("grid") || type == FourCc("iden") || type == FourCc("iovl");
}

struct Work {
    uint64_t pictures = 0;
    uint64_t pixels = 0;
};

class Expansion {
public:
    Expansion(const Items& items, uint64_t maxPixels) : items(items), maxPixels(maxPixels) {}

    // What decoding the item costs: its coded pictures and their pixels, every reference
    // counted as often as libheif decodes it.
    Verdict Of(uint32_t id, int depth, Work* work) {
        const auto type = items.types.find(id);
        if (type == items.types.end() || (!IsCoded(type->second) && !IsDerived(type->second))) {
            *work = {}; // libheif refuses it as a picture
            return Verdict::Fits;
        }
        if (IsCoded(type->second)) {
            const std::optional<Size> size = DeclaredSize(items, id);
            if (!size) {
                return Verdict::Damaged;
            }
            *work = {1, uint64_t(size->width) * size->height};
            return Verdict::Fits;
        }
        const auto known = done.find(id);
        if (known != done.end()) {
            *work = known->second;
            return Verdict::Fits;
        }
        if (depth > kMostDerivationSteps || !underWay.insert(id).second) {
            return Verdict::Damaged; // a circle, or a chain no photo has
        }
        Work sum;
        const auto references = items.derivedFrom.find(id);
        if (references != items.derivedFrom.end()) {
            for (const uint32_t reference : references->second) {
                Work part;
                const Verdict verdict = Of(reference, depth + 1, &part);
                if (verdict != Verdict::Fits) {
                    return verdict;
                }
                // The sums stay within the limits, so neither can overflow.
                if (part.pictures > kMaxTiles - sum.pictures ||
                    part.pixels > maxPixels - sum.pixels) {
                    return Verdict::TooLarge;
                }
                sum.pictures += part.pictures;
                sum.pixels += part.pixels;
            }
        }
        underWay.erase(id);
        done.emplace(id, sum);
        *work = sum;
        return Verdict::Fits;
    }

private:
    const Items& items;
    uint64_t maxPixels;
    std::map<uint32_t, Work> done;
    std::set<uint32_t> underWay;
};

Verdict CheckGrid(const Items& items, uint32_t id, uint64_t maxPixels) {
    const std::optional<std::vector<uint8_t>> descriptor = ItemData(items, id, 12);
    if (!descriptor) {
        // Its data is not where its location says. libheif 1.15 reads an idat item's data
        // on past the idat box into whatever follows, and took a canvas of 14441 x 27759
        // (2.4 GB) from there.
        return Verdict::Damaged;
    }
    if (descriptor->size() < 8) {
        return Verdict::Fits; // libheif refuses a grid it cannot read
    }
    const std::vector<uint8_t>& d = *descriptor;
    const bool wide = (d[1] & 1) != 0;
    if (wide && d.size() < 12) {
        return Verdict::Fits;
    }
    const uint64_t rows = d[2] + 1U;
    const uint64_t columns = d[3] + 1U;
    Reader fields(d.data() + 4, d.size() - 4);
    const uint64_t width = wide ? fields.U32() : fields.U16();
    const uint64_t height = wide ? fields.U32() : fields.U16();
    const auto references = items.derivedFrom.find(id);
    const size_t count = references == items.derivedFrom.end() ? 0 : references->second.size();
    if (count != rows * columns) {
        return Verdict::Fits; // libheif refuses a grid whose tiles are missing
    }
    if (count > kMaxTiles) {
        return Verdict::TooLarge;
    }
    if (width == 0 || height == 0) {
        return Verdict::Damaged;
    }
    // libheif makes the canvas as large as the descriptor says, whatever size the item
    // declares; a picture larger than it declares is refused after decoding anyway, so it
    // is refused before the canvas is made. (A quarter-turned item may declare its size
    // turned, as libheif 1.15 writes it.)
    const std::optional<Size> declared = DeclaredSize(items, id);
    if (declared && (width > declared->width || height > declared->height) &&
        (!QuarterTurned(items, id) || width > declared->height || height > declared->width)) {
        return Verdict::Damaged;
    }
    std::optional<Size> tile;
    uint64_t pixels = 0;
    for (const uint32_t reference : references->second) {
        const auto type = items.types.find(reference);
        if (type == items.types.end() || !IsCoded(type->second) ||
            TurnedMirroredOrCut(items, reference)) {
            return Verdict::Damaged;
        }
        const std::optional<Size> size = DeclaredSize(items, reference);
        if (!size || size->width == 0 || size->height == 0) {
            return Verdict::Damaged;
        }
        // A grid of one tile is how libheif writes a picture it had to pad for the encoder
        // (to even sides, at least 64): its tile is bounded as any picture is.
        if (count > 1 && (size->width > kMaxTileSide || size->height > kMaxTileSide)) {
            return Verdict::TooLarge;
        }
        if (tile && (size->width != tile->width || size->height != tile->height)) {
            return Verdict::Damaged; // libheif would paste them at the wrong places
        }
        tile = size;
        pixels += uint64_t(size->width) * size->height;
    }
    // libheif never clears the grid's canvas: what the tiles do not cover would be whatever
    // the heap held there.
    if (columns * tile->width < width || rows * tile->height < height) {
        return Verdict::Damaged;
    }
    // Tiles beyond the area cost decoding and show nothing. A small picture rounded up to
    // whole tiles (600 x 400 in two tiles of 512) has no row or column of them wholly
    // outside its area, and may have more than the percentage in them.
    const bool wholeTilesOnly =
        (columns - 1) * tile->width < width && (rows - 1) * tile->height < height;
    // Widths and heights of 32 bits: their product with the percentage needs more than 64.
    const auto area = static_cast<unsigned __int128>(width) * height;
    if (pixels > maxPixels || (!wholeTilesOnly && static_cast<unsigned __int128>(pixels) * 100 >
                                                      area * kTileAreaPercent)) {
        return Verdict::TooLarge;
    }
    return Verdict::Fits;
}

} // namespace

Survey Inspect(const uint8_t* data, size_t size, uint64_t maxPixels) {
    Survey survey;
    std::vector<Box> top;
    Children(data, size, &top); // a damaged tail after the meta box is libheif's to judge
    const Box* meta = First(top, FourCc("meta"));
    if (meta == nullptr || meta->size < 4) {
        return survey;
    }
    std::vector<Box> children;
    if (!Children(meta->body + 4, meta->size - 4, &children)) {
        return survey;
    }
    Items items;
    items.file = data;
    items.fileSize = size;
    items.idat = First(children, FourCc("idat"));
    const Box* iinf = First(children, FourCc("iinf"));
    const Box* iref = First(children, FourCc("iref"));
    const Box* iprp = First(children, FourCc("iprp"));
    const Box* iloc = First(children, FourCc("iloc"));
    if (iinf == nullptr || iprp == nullptr || iloc == nullptr) {
        return survey; // libheif needs all three
    }
    if (!ReadItemTypes(*iinf, &items) || (iref != nullptr && !ReadReferences(*iref, &items)) ||
        !ReadProperties(*iprp, &items) || !ReadLocations(*iloc, &items)) {
        survey.verdict = Verdict::Damaged;
        return survey;
    }
    Expansion expansion(items, maxPixels);
    for (const auto& [id, type] : items.types) {
        if (!IsDerived(type)) {
            continue;
        }
        Work work;
        Verdict verdict = expansion.Of(id, 0, &work);
        if (verdict == Verdict::Fits && type == FourCc("grid")) {
            verdict = CheckGrid(items, id, maxPixels);
        }
        if (verdict != Verdict::Fits) {
            survey.verdict = verdict;
            return survey;
        }
    }
    // Items that share a configuration share its pictures' size.
    struct Declared {
        Size size;
        bool quarterTurned = false;
    };
    std::map<std::string, Declared> sizes; // by the headers' bytes
    for (const auto& [id, type] : items.types) {
        if (type != FourCc("hvc1")) {
            continue;
        }
        bool damaged = false;
        std::optional<std::vector<uint8_t>> headers = HevcHeaders(items, id, &damaged);
        if (damaged) {
            survey.verdict = Verdict::Damaged;
            return survey;
        }
        if (!headers) {
            continue; // libheif refuses to decode it
        }
        const Size declared = DeclaredSize(items, id).value_or(Size{});
        const auto [at, added] =
            sizes.emplace(std::string(headers->begin(), headers->end()), Declared{declared});
        if (!added && (at->second.size.width != declared.width ||
                       at->second.size.height != declared.height)) {
            survey.verdict = Verdict::Damaged;
            return survey;
        }
        at->second.quarterTurned = at->second.quarterTurned || QuarterTurned(items, id);
    }
    for (const auto& [headers, declared] : sizes) {
        survey.hevc.push_back({std::vector<uint8_t>(headers.begin(), headers.end()),
                               declared.size.width, declared.size.height, declared.quarterTurned});
    }
    return survey;
}

} // namespace HeifBoxes
