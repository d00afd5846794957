// HEIF grids and other derived pictures: what a phone writes decodes as libheif's own
// decoder decodes its tiles; what a header asks beyond the limits is refused before any
// decoding, as too large, and what would leave part of the picture undecoded is refused as
// damaged; a load that is no longer wanted stops between tiles.
#include "FailingAllocations.h"
#include "HeifFiles.h"
#include "TempDir.h"
#include "TestImages.h"
#include "image/DecodeLimits.h"
#include "image/ImageCodec.h"
#include "image/TwDIB.h"
#include "image/codecs/HeifBoxes.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A tile of distinct content for each seed.
HevcPicture Tile(int width, int height, uint32_t seed) {
    TwDIB picture;
    MakePattern(&picture, width, height, seed);
    return EncodeHevc(picture);
}

// The tiles of a test, coded once: x265 takes a while to start.
const std::vector<HevcPicture>& SmallTiles() {
    static const std::vector<HevcPicture> tiles = {Tile(64, 64, 1), Tile(64, 64, 2),
                                                   Tile(64, 64, 3), Tile(64, 64, 4)};
    return tiles;
}

// libheif's own decoding with its own libde265 decoder, RGB rows top first.
std::vector<uint8_t> DecodeWithLibheifsDecoder(const std::string& file, int* width, int* height) {
    std::vector<uint8_t> rgb;
    heif_context* context = heif_context_alloc();
    heif_context_read_from_memory_without_copy(context, file.data(), file.size(), nullptr);
    heif_image_handle* handle = nullptr;
    heif_context_get_primary_image_handle(context, &handle);
    heif_decoding_options* options = heif_decoding_options_alloc();
    options->decoder_id = "libde265";
    heif_image* image = nullptr;
    if (handle != nullptr &&
        heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, options)
                .code == heif_error_Ok) {
        *width = heif_image_get_width(image, heif_channel_interleaved);
        *height = heif_image_get_height(image, heif_channel_interleaved);
        int stride = 0;
        const uint8_t* plane =
            heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < *height; ++y) {
            rgb.insert(rgb.end(), plane + size_t(y) * size_t(stride),
                       plane + size_t(y) * size_t(stride) + size_t(*width) * 3);
        }
        heif_image_release(image);
    }
    heif_decoding_options_free(options);
    heif_image_handle_release(handle);
    heif_context_free(context);
    return rgb;
}

FailureReason Load(const std::string& file, TwDIB* target, CancelToken cancel = {}) {
    TempDir dir;
    const std::string path = dir.File("picture.heic");
    WriteFileBytes(path, file);
    FailureReason reason;
    LoadImageFile(path, target, nullptr, &reason, nullptr, cancel);
    return reason;
}

TEST(HeifGrid, AGridDecodesAsLibheifsOwnDecoderDecodesItsTiles) {
    // 2 x 2 tiles of 64 over 120 x 100: the right column and the bottom row are cut.
    const std::vector<HevcPicture>& tiles = SmallTiles();
    const std::string grid = HeicGrid(tiles, 2, 2, 120, 100);
    TwDIB loaded;
    const FailureReason reason = Load(grid, &loaded);
    ASSERT_FALSE(loaded.IsEmpty()) << reason.Text();
    ASSERT_EQ(loaded.Width(), 120);
    ASSERT_EQ(loaded.Height(), 100);
    int largest = 0;
    for (int k = 0; k < 4; ++k) {
        // Each tile alone, as libheif writes a single picture, decoded by libheif's decoder.
        HeifItem item;
        item.type = "hvc1";
        item.configuration = tiles[size_t(k)].configuration;
        item.data = tiles[size_t(k)].data;
        item.width = 64;
        item.height = 64;
        int width = 0;
        int height = 0;
        const std::vector<uint8_t> rgb =
            DecodeWithLibheifsDecoder(AssembleHeif({item}), &width, &height);
        ASSERT_EQ(width, 64);
        ASSERT_EQ(height, 64);
        const int x0 = (k % 2) * 64;
        const int y0 = (k / 2) * 64;
        for (int y = 0; y < 64 && y0 + y < 100; ++y) {
            const uint8_t* row = loaded.Row(100 - 1 - (y0 + y));
            for (int x = 0; x < 64 && x0 + x < 120; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const int expected = rgb[(size_t(y) * 64 + size_t(x)) * 3 + size_t(c)];
                    largest = std::max(largest, std::abs(row[3 * (x0 + x) + 2 - c] - expected));
                }
            }
        }
    }
    EXPECT_EQ(largest, 0);
}

// An overlay of the references, each placed at the canvas' corner.
std::string Overlay(size_t references, uint32_t width, uint32_t height) {
    std::string data(2 + 8, '\0'); // version, flags, the canvas' colour
    for (const uint32_t side : {width, height}) {
        data.push_back(char(side >> 8));
        data.push_back(char(side));
    }
    data.append(references * 4, '\0');
    return data;
}

HeifItem Coded(const HevcPicture& picture, bool hidden = true) {
    HeifItem item;
    item.type = "hvc1";
    item.configuration = picture.configuration;
    item.data = picture.data;
    item.width = picture.width;
    item.height = picture.height;
    item.hidden = hidden;
    return item;
}

struct HostileCase {
    const char* name;
    std::function<std::string()> file;
    FileFailure expected;
};

std::vector<HostileCase> HostileCases() {
    const auto tiles = [] { return SmallTiles(); };
    return {
        // What the report found: 128 x 128 tiles of 64 pixels, 92 s and 429 MB.
        {"16384 tiles of 64 pixels", [=] { return HeicGrid(tiles(), 128, 128, 8192, 8192); },
         FileFailure::TooLarge},
        {"1025 tiles", [=] { return HeicGrid(tiles(), 25, 41, 41 * 64, 25 * 64); },
         FileFailure::TooLarge},
        {"tiles wider than 4096", [=] { return HeicGrid(tiles(), 1, 2, 8200, 64, 4100, 64); },
         FileFailure::TooLarge},
        {"whole rows and columns of tiles beyond the picture",
         [=] { return HeicGrid(tiles(), 4, 4, 64, 64); }, FileFailure::TooLarge},
        {"an overlay of 2000 pictures",
         [=] {
             HeifItem overlay;
             overlay.type = "iovl";
             overlay.data = Overlay(2000, 64, 64);
             overlay.width = overlay.height = 64;
             overlay.references.assign(2000, 2);
             return AssembleHeif({overlay, Coded(tiles()[0])});
         },
         FileFailure::TooLarge},
        {"tiles that leave part of the picture uncovered",
         [=] { return HeicGrid(tiles(), 2, 2, 200, 200); }, FileFailure::Damaged},
        {"tiles of two sizes",
         [=] {
             return HeicGrid({tiles()[0], Tile(96, 64, 5)}, 2, 2, 160, 128);
         },
         FileFailure::Damaged},
        {"tiles whose pictures are larger than they say",
         [=] { return HeicGrid({Tile(128, 128, 6)}, 2, 2, 128, 128, 64, 64); },
         FileFailure::Damaged},
        {"a tile that is a grid",
         [=] {
             std::vector<HeifItem> items(2);
             items[0].type = "grid";
             items[0].data = GridDescriptor(1, 2, 128, 64);
             items[0].width = 128;
             items[0].height = 64;
             items[0].references = {2, 3};
             items[1].type = "grid";
             items[1].data = GridDescriptor(1, 1, 64, 64);
             items[1].width = items[1].height = 64;
             items[1].references = {3};
             items[1].hidden = true;
             items.push_back(Coded(tiles()[0]));
             return AssembleHeif(items);
         },
         FileFailure::Damaged},
        // The tile covers the canvas by what it declares, and libheif makes the canvas as
        // large as the descriptor says (768 MB here) before it decodes the tile.
        {"a canvas larger than the grid declares",
         [=] {
             HeifItem grid;
             grid.type = "grid";
             grid.data = GridDescriptor(1, 1, 16000, 16000);
             grid.width = grid.height = 64;
             grid.references = {2};
             HeifItem tile = Coded(tiles()[0]);
             tile.width = tile.height = 16000;
             return AssembleHeif({grid, tile});
         },
         FileFailure::Damaged},
        {"a picture derived from itself",
         [=] {
             HeifItem identity;
             identity.type = "iden";
             identity.width = identity.height = 64;
             identity.references = {1};
             return AssembleHeif({identity, Coded(tiles()[0])});
         },
         FileFailure::Damaged},
    };
}

class HostileHeif : public ::testing::TestWithParam<HostileCase> {};

// Refused before any decoding, quickly, whatever the file asks, and without asking for the
// memory it declares.
TEST_P(HostileHeif, IsRefusedWithItsReason) {
    const HostileCase& c = GetParam();
    const std::string file = c.file();
    TwDIB target;
    const Clock::time_point begun = Clock::now();
    AllocationRequests::Reset();
    const FailureReason reason = Load(file, &target);
    EXPECT_LT(AllocationRequests::Largest(), size_t{16} << 20);
    EXPECT_LT(Clock::now() - begun, std::chrono::seconds(1));
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_EQ(reason.Text(), FailureReason::Of(c.expected).Text());
}

INSTANTIATE_TEST_SUITE_P(HeifGrid, HostileHeif, ::testing::ValuesIn(HostileCases()),
                         [](const auto& info) { return TestName(info.param.name); });

// The shapes real files have: a small picture in whole tiles (two of 256 for 300 x 200, as
// a phone's two of 512 for 600 x 400), and libheif's own grid of one padded tile for a
// picture of odd sides.
TEST(HeifGrid, PicturesInWholeTilesAreRead) {
    TwDIB picture;
    MakePattern(&picture, 31, 17);
    TwDIB target;
    EXPECT_EQ(Load(EncodeHeic(picture), &target).kind, FileFailure::None);
    EXPECT_EQ(target.Width(), 31);
    EXPECT_EQ(Load(HeicGrid({Tile(256, 256, 8)}, 1, 2, 300, 200), &target).kind, FileFailure::None);
    EXPECT_EQ(target.Width(), 300);
    EXPECT_EQ(target.Height(), 200);
}

TEST(HeifGrid, ALoadNoLongerWantedStopsBetweenTiles) {
    // 256 tiles, each its own item (libheif decodes every one), over 2048 x 2048.
    const std::string grid = HeicGrid({Tile(128, 128, 7)}, 16, 16, 2048, 2048);
    // How long the whole load takes on this machine now.
    TwDIB whole;
    const Clock::time_point begun = Clock::now();
    Load(grid, &whole);
    const Clock::duration full = Clock::now() - begun;
    ASSERT_EQ(whole.Width(), 2048);

    // The same load, no longer wanted a quarter of the way in.
    std::atomic<bool> flag{false};
    TwDIB target;
    MakeGrey(&target, 2, 1, {5, 6});
    FailureReason reason;
    Clock::time_point ended;
    std::thread load([&] {
        reason = Load(grid, &target, CancelToken(&flag));
        ended = Clock::now();
    });
    std::this_thread::sleep_for(full / 4);
    const Clock::time_point asked = Clock::now();
    flag = true;
    load.join();
    EXPECT_LT(ended - asked, std::chrono::seconds(1));
    // Nothing to tell: the load was abandoned, and the target is as it was.
    EXPECT_EQ(reason.kind, FileFailure::None);
    EXPECT_EQ(FirstBytes(target), (std::vector<int>{5, 6}));
}

TEST(HeifGrid, ALoadNoLongerWantedBeforeItStartsDecodesNoTile) {
    const std::string grid = HeicGrid(SmallTiles(), 2, 2, 128, 128);
    std::atomic<bool> flag{true};
    TwDIB target;
    const FailureReason reason = Load(grid, &target, CancelToken(&flag));
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_EQ(reason.kind, FileFailure::None);
    // The same file, wanted, loads.
    flag = false;
    EXPECT_EQ(Load(grid, &target, CancelToken(&flag)).kind, FileFailure::None);
    EXPECT_EQ(target.Width(), 128);
}

} // namespace
