#pragma once

#include "image/TwDIB.h"

#include <cstdint>
#include <string>
#include <vector>

// HEIF files for tests: pictures coded by libheif's own HEVC encoder (x265), and files of
// items assembled around them here, grids and other derived pictures among them, hostile
// ones included (the boxes say whatever the test asks).

// One picture as HEVC: the content of its configuration box (hvcC) and its coded data (NAL
// units, each behind its length in four bytes), as a HEIF item holds them.
struct HevcPicture {
    std::string configuration;
    std::string data;
    uint32_t width = 0;
    uint32_t height = 0;
};

// The picture coded by libheif at quality 90, taken out of the file libheif writes. Its
// sides must be even and at least 64: libheif wraps other sizes in a grid of its own.
HevcPicture EncodeHevc(const TwDIB& picture);

// The file libheif writes for the picture, as it is.
std::string EncodeHeic(const TwDIB& picture);

// An item of an assembled file. Item k of the list has the ID k + 1; the first is the primary.
struct HeifItem {
    std::string type; // "hvc1", "grid", "iden", "iovl"
    // Its derivation's sources ('dimg'), by ID; a grid's in row order.
    std::vector<uint32_t> references;
    // A coded item's configuration (hvcC content); empty for a derived one.
    std::string configuration;
    // The item's data: the coded picture, a grid's descriptor, an overlay's description.
    std::string data;
    // The size it declares (ispe); none when 0.
    uint32_t width = 0;
    uint32_t height = 0;
    bool hidden = false;
};

// A HEIF file ('heic' brand) of these items, their data in the mdat box (once for items
// whose data is the same).
std::string AssembleHeif(const std::vector<HeifItem>& items);

// A grid item's descriptor: rows x columns tiles, an output of width x height.
std::string GridDescriptor(int rows, int columns, uint32_t width, uint32_t height);

// A grid of rows x columns tiles over an output of width x height, as the primary item;
// tile k is tiles[k % tiles.size()], each its own item. Each tile declares `tileWidth` x
// `tileHeight` when given, else its picture's own size.
std::string HeicGrid(const std::vector<HevcPicture>& tiles, int rows, int columns, uint32_t width,
                     uint32_t height, uint32_t tileWidth = 0, uint32_t tileHeight = 0);
