#pragma once

#include <string>

// What happens to every image: which operations run, their parameters, and where a
// processed file goes. The configuration form owns the one record and is its only writer;
// the pipeline and the export read it while a request runs. It lives in memory only.
//
// Flags hold 0 or 1 (the check state of their control), as in the form.
//
// Threading: written on the user-interface thread only, and read by the worker while the
// main window is disabled; no lock guards it.
struct ProcessingSettings {
    int flipEnabled = 0;
    int flipHorizontal = 0;
    int flipVertical = 0;
    int rotateEnabled = 0;
    int rotateClockwise = 1;
    float rotateAngle = 0.0f;
    int cutLeftEnabled = 0;
    int cutLeftByPixel = 1;
    int cutLeftValue = 0;
    int cutRightEnabled = 0;
    int cutRightByPixel = 1;
    int cutRightValue = 0;
    int cutTopEnabled = 0;
    int cutTopByPixel = 1;
    int cutTopValue = 0;
    int cutBottomEnabled = 0;
    int cutBottomByPixel = 1;
    int cutBottomValue = 0;
    // The two switches, then the two unit flags, then the two values.
    int resizeWidthEnabled = 0;
    int resizeHeightEnabled = 0;
    int resizeWidthByPixel = 0;
    int resizeHeightByPixel = 0;
    int resizeWidthValue = 100;
    int resizeHeightValue = 100;
    // 1: filter while resizing (no false patterns when shrinking); 0: plain bilinear.
    int resizeSmooth = 0;
    // Sizing by the picture's edges, by pixels, the ratio kept (the unit flags above do not
    // apply): 0 width and height as above; 1 the long edge and 2 the short edge, both to
    // resizeWidthValue; 3 fit within resizeWidthValue x resizeHeightValue. Any mode but 0
    // asks for the resize by itself.
    int resizeMode = 0;
    // 1: a picture the size rule would not make smaller keeps its size (no enlargement; the
    // resize leaves it as it is).
    int resizeShrinkOnly = 0;
    int overwriteOriginal = 1;
    // The user's home folder: the folder that receives processed files when
    // overwriteOriginal is 0. It may or may not end in a separator.
    std::string exportFolder = DefaultExportFolder();
    // Export names and replaced originals. A file added with its folder keeps its place
    // under that folder inside the export folder (processing/FilePlan.h).
    // The name of each result before its extension (settings/NamePattern.h); the default
    // gives the source's own name.
    std::string exportNamePattern = "{name}";
    // 1: when a result replaces its source, the source is first moved to the user's Trash.
    // Off here (scripts and tests overwrite as before); the window's form turns it on.
    int moveOriginalsToTrash = 0;
    // What a result does to a file already at its target that is not its own source.
    // Auto: refused in a folder that holds a source of the run, replaced in an export folder
    // that holds none (replacing earlier results there is the point). Fail: refused.
    // Number: the result takes a free name ("IMG_0005-1.jpg"). Replace: replaced. No choice
    // ever replaces another source of the run.
    enum class ExistingFiles { Auto, Fail, Number, Replace };
    ExistingFiles existingFiles = ExistingFiles::Auto;

    // How a result is written. The defaults write what the program has always written: the
    // source's format, JPEG at quality 75 with 4:2:0 colour, PNG at zlib's default level,
    // TIFF with LZW, and every block of metadata the source carried.
    enum class SaveFormat { SameAsSource, Jpeg, Png, Tiff, Bmp, Gif, Webp, Avif };
    enum class PngCompression { Fast, Default, Smallest };
    enum class TiffCompression { None, Lzw, Deflate };
    enum class Metadata { KeepAll, RemoveLocation, OnlyColourProfile };
    static constexpr int kDefaultJpegQuality = 75;
    SaveFormat saveFormat = SaveFormat::SameAsSource;
    int jpegQuality = kDefaultJpegQuality; // 1 to 100
    // The quality estimated from a JPEG source's quantisation tables; other sources take
    // jpegQuality.
    int jpegQualityFromSource = 0;
    int jpegFullColour = 0; // 4:4:4 instead of 4:2:0
    PngCompression pngCompression = PngCompression::Default;
    TiffCompression tiffCompression = TiffCompression::Lzw;
    // A JPEG only turned, mirrored or cut on whole blocks is rearranged without decoding.
    int losslessWhenPossible = 1;
    Metadata metadata = Metadata::KeepAll;
    // WebP and AVIF results: their own qualities (the form's and --quality's value goes to
    // the chosen format's), and WebP without loss.
    static constexpr int kDefaultWebpQuality = 80;
    static constexpr int kDefaultAvifQuality = 60;
    int webpQuality = kDefaultWebpQuality; // 1 to 100
    int webpLossless = 0;
    int avifQuality = kDefaultAvifQuality; // 1 to 100

    static std::string DefaultExportFolder();

    // Field by field, every field: "is this the default" and "did anything change" need no
    // list of fields that could miss one.
    bool operator==(const ProcessingSettings&) const = default;
};

// The form's settings, which whoever asks for work copies into its request.
struct ProcessingSettingsOwner {
    ProcessingSettings settings;
};
