#include "SaveDecisions.h"

#include "Stage.h"
#include "StageSizes.h"
#include "image/FormatTable.h"
#include "image/ImageCodec.h"
#include "settings/ProcessingSettings.h"

#include <algorithm>
#include <fstream>

SaveOptions SaveOptionsFor(const ProcessingSettings& settings) {
    using S = ProcessingSettings;
    SaveOptions options;
    options.jpegQuality = std::clamp(settings.jpegQuality, 1, 100);
    options.jpegSubsampling =
        settings.jpegFullColour ? JpegSubsampling::Yuv444 : JpegSubsampling::Yuv420;
    switch (settings.pngCompression) {
    case S::PngCompression::Fast:
        options.pngCompressionLevel = 1;
        break;
    case S::PngCompression::Default:
        options.pngCompressionLevel = 6;
        break;
    case S::PngCompression::Smallest:
        options.pngCompressionLevel = 9;
        break;
    }
    switch (settings.tiffCompression) {
    case S::TiffCompression::None:
        options.tiffCompression = TiffCompression::None;
        break;
    case S::TiffCompression::Lzw:
        options.tiffCompression = TiffCompression::Lzw;
        break;
    case S::TiffCompression::Deflate:
        options.tiffCompression = TiffCompression::Deflate;
        break;
    }
    options.webpQuality = std::clamp(settings.webpQuality, 1, 100);
    options.webpLossless = settings.webpLossless != 0;
    options.avifQuality = std::clamp(settings.avifQuality, 1, 100);
    switch (settings.metadata) {
    case S::Metadata::KeepAll:
        options.metadataPolicy = MetadataPolicy::KeepAll;
        break;
    case S::Metadata::RemoveLocation:
        options.metadataPolicy = MetadataPolicy::RemoveLocation;
        break;
    case S::Metadata::OnlyColourProfile:
        options.metadataPolicy = MetadataPolicy::OnlyColourProfile;
        break;
    }
    return options;
}

// The encoders' own defaults are what the settings' defaults give: a save with no options
// writes as a batch with default settings does.
static_assert(SaveOptions{}.jpegQuality == ProcessingSettings::kDefaultJpegQuality &&
              SaveOptions{}.webpQuality == ProcessingSettings::kDefaultWebpQuality &&
              SaveOptions{}.avifQuality == ProcessingSettings::kDefaultAvifQuality);

namespace {

// Whether the options are those the default settings give: every option compared, so an
// option added to SaveOptions is never passed over.
bool DefaultSaveOptions(const SaveOptions& options) {
    static const SaveOptions defaults = SaveOptionsFor(ProcessingSettings{});
    return options == defaults;
}

} // namespace

bool OnlySavesAgain(const ProcessingSettings& settings) {
    // Besides the encoders' options, the format and the quality taken from the source
    // decide how a file is written.
    const ProcessingSettings today;
    return settings.overwriteOriginal && !AnyStageEnabled(settings) &&
           settings.saveFormat == today.saveFormat &&
           settings.jpegQualityFromSource == today.jpegQualityFromSource &&
           DefaultSaveOptions(SaveOptionsFor(settings));
}

std::optional<JpegTurn> LosslessTurnFor(const ProcessingSettings& settings) {
    // The coefficients keep the source's quality and colour resolution: a quality or a
    // colour resolution of the user's own choosing asks for a new encoding.
    const ProcessingSettings today;
    if (!settings.losslessWhenPossible ||
        (!settings.jpegQualityFromSource && settings.jpegQuality != today.jpegQuality) ||
        settings.jpegFullColour != today.jpegFullColour) {
        return std::nullopt;
    }
    JpegTurn turn = JpegTurn::None;
    for (const Stage* stage : Stages()) {
        if (!stage->enabled(settings)) {
            continue;
        }
        const StageIndex index = IndexOf(*stage);
        if (index == StageIndex::Flip) {
            if (settings.flipHorizontal && settings.flipVertical) {
                turn = ComposeTurns(turn, JpegTurn::Turn180);
            } else if (settings.flipHorizontal) {
                turn = ComposeTurns(turn, JpegTurn::MirrorLeftRight);
            } else if (settings.flipVertical) {
                turn = ComposeTurns(turn, JpegTurn::MirrorTopBottom);
            }
        } else if (index == StageIndex::Rotate) {
            // Quarter turns only: any other angle draws new pixels.
            int quarters = 0;
            if (settings.rotateAngle == 90.0f) {
                quarters = 1;
            } else if (settings.rotateAngle == 180.0f) {
                quarters = 2;
            } else if (settings.rotateAngle == 270.0f) {
                quarters = 3;
            } else {
                return std::nullopt;
            }
            if (!settings.rotateClockwise) {
                quarters = 4 - quarters;
            }
            constexpr JpegTurn kClockwise[] = {JpegTurn::None, JpegTurn::Clockwise90,
                                               JpegTurn::Turn180, JpegTurn::Clockwise270};
            turn = ComposeTurns(turn, kClockwise[quarters]);
        } else if (index != StageIndex::Cutting) {
            return std::nullopt; // the cut follows the turns; anything else draws pixels
        }
    }
    return turn;
}

std::optional<JpegTurn> LosslessTurnFor(const ProcessingSettings& settings, int width, int height) {
    if (const std::optional<JpegTurn> turn = LosslessTurnFor(settings)) {
        return turn;
    }
    if (AnyStageChanges(settings, width, height)) {
        return std::nullopt;
    }
    // Nothing changes the picture: the resize is on (else the plain rule had answered) and
    // leaves it as it is. Without it the rule says whether the blocks may be kept.
    ProcessingSettings unsized = settings;
    unsized.resizeWidthEnabled = 0;
    unsized.resizeHeightEnabled = 0;
    unsized.resizeMode = 0;
    return LosslessTurnFor(unsized);
}

JpegCut LosslessCutFor(const ProcessingSettings& settings) {
    if (!StageSizes::CutEnabled(settings)) {
        return {};
    }
    // A copy of the settings: the cut outlives the caller's record.
    return [settings](int width, int height, JpegKeep* keep) {
        StageSizes::Margins m;
        if (!StageSizes::CutLeavesPicture(settings, width, height, &m)) {
            return false;
        }
        *keep = {m.left, m.top, width - m.left - m.right, height - m.top - m.bottom};
        return true;
    };
}

int JpegQualityFor(const ProcessingSettings& settings, const std::string& source) {
    if (settings.jpegQualityFromSource) {
        if (const int quality = EstimateJpegQualityOfFile(source); quality > 0) {
            return quality;
        }
    }
    return std::clamp(settings.jpegQuality, 1, 100);
}

namespace {

// The format the file's first bytes name, or null.
const ImageFormat* FormatOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[64] = {};
    in.read(head, sizeof head);
    return FormatTable::Recognise(reinterpret_cast<const uint8_t*>(head), size_t(in.gcount()));
}

} // namespace

bool SavesAsSourceWhenUnchanged(const ProcessingSettings& settings, const std::string& source,
                                const std::string& output) {
    if (!DefaultSaveOptions(SaveOptionsFor(settings))) {
        return false;
    }
    EncoderId encoder{};
    const ImageFormat* format = FormatOfFile(source);
    return format != nullptr && FindEncoderForPath(output, &encoder) && format->encoder == encoder;
}

bool WouldSaveAsSource(const ProcessingSettings& settings, const std::string& source,
                       const std::string& output, int width, int height) {
    return !AnyStageChanges(settings, width, height) &&
           SavesAsSourceWhenUnchanged(settings, source, output);
}
