#pragma once

#include "CancelToken.h"
#include "FailureReason.h"
#include "JpegTransform.h"
#include "SaveOptions.h"

#include <functional>
#include <string>

class TwDIB;
struct PhotoMetadata;

// Reading and writing image files. Paths are UTF-8.
//
// Threading: every function here is reentrant and keeps no state between calls; the
// batch calls them on its worker thread while the image lock is held.

// The formats that can be written. The encoder list holds them in this order. None marks a
// format that is read only.
enum class EncoderId { Bmp, Jpeg, Gif, Tiff, Png, Webp, Avif, None };

struct ImageEncoderInfo {
    const char* formatDescription; // "BMP", "JPEG", "GIF", "TIFF", "PNG", "WebP", "AVIF"
    EncoderId id;
};

// The encoders in list order: BMP, JPEG, GIF, TIFF, PNG, WebP, AVIF.
const ImageEncoderInfo* ImageEncoders(int* count);

// Decodes the file into a 24-bit bottom-up image composited over opaque black. The decoder
// is chosen from the file's content, not its name. A photo whose EXIF orientation says it
// is stored turned or mirrored (JPEG, PNG, TIFF, WebP; HEIC, HEIF and AVIF turn themselves)
// is turned upright here, before anyone sees it. `metadata` (when not null) receives what
// the file carries besides its pixels, made fit for the upright picture; it is emptied for
// a BMP or GIF file, which carry none, and on failure.
// Metadata that cannot be read is left out and never fails the load. On failure the target
// is left exactly as it was, and `reason` (when given) says why. A load that `cancel` asks
// to stop may end early where the decoder can stop part way (a HEIF between its tiles): it
// fails then, and `reason` says nothing (FileFailure::None).
bool LoadImageFile(const std::string& filePath, TwDIB* target, PhotoMetadata* metadata = nullptr,
                   FailureReason* reason = nullptr, struct LoadReduction* reduction = nullptr,
                   CancelToken cancel = {});

// A caller that will make the picture smaller anyway may let the decoder deliver it already
// reduced, where the format does that cheaply (JPEG: 1/2, 1/4 or 1/8 in the DCT domain, a
// fraction of the work). `smallestWanted` gets the full upright size and gives the least
// upright size the caller can use (false: only the full picture will do); the largest
// reduction that still gives at least that is taken. LoadImageFile fills in the rest.
struct LoadReduction {
    std::function<bool(int fullWidth, int fullHeight, int* leastWidth, int* leastHeight)>
        smallestWanted;
    int fullWidth = 0; // the upright picture's own size
    int fullHeight = 0;
    bool reduced = false; // the target is smaller than that
};

// The upright size LoadImageFile would give the file's picture (LoadReduction's fullWidth
// and fullHeight) and the metadata it would give, read from the file's headers where its
// format's row can (FormatTable's readSize), else by the smallest decode the format makes.
// A batch's plan needs no more of a picture than this. Fails where LoadImageFile fails on
// the file's headers; a file whose picture data is damaged after sound headers fails only
// at its load. `reason` (when given) says why, as LoadImageFile would.
bool ReadImageHeader(const std::string& filePath, int* width, int* height,
                     PhotoMetadata* metadata = nullptr, FailureReason* reason = nullptr);

// True when the file could be loaded as far as its first bytes tell: a regular file, not
// empty, whose content starts as a picture of a format that is read. Reads no more than
// those bytes. On failure `reason` (when given) says why, as LoadImageFile would.
bool IsPictureFile(const std::string& filePath, FailureReason* reason = nullptr);

// Encodes the image in the format that the path's extension names, with the settings of
// `options` that belong to that format (the defaults are the settings files have always
// been written with). The file is written under a temporary name in the target folder and
// renamed over the target only when complete, so a failure never damages an existing file.
// `metadata` (when not null) is carried into a JPEG, PNG, TIFF, WebP or AVIF file, each
// block in that format's own form (WebP and AVIF have no place for IPTC), with the EXIF and
// XMP pixel dimensions set to the image's. GIF and BMP carry none. Metadata that cannot be placed
// is left out; the file is still written. On failure `reason` (when given) says why.
bool SaveImageFile(const TwDIB* image, const std::string& filePath,
                   const PhotoMetadata* metadata = nullptr, FailureReason* reason = nullptr,
                   const SaveOptions& options = {});

// The quality (1 to 100) a JPEG file was saved at, estimated from its quantisation tables
// (EstimateJpegQuality); 0 when the file is not a JPEG or cannot be read.
int EstimateJpegQualityOfFile(const std::string& filePath);

// The colour resolution of the JPEG file (ReadJpegSubsampling); false when the file is not
// a JPEG, cannot be read or has one the encoder does not write.
bool ReadJpegSubsamplingOfFile(const std::string& filePath, JpegSubsampling* subsampling);

enum class LosslessSave { Saved, NotPossible, Failed };

// Saves the JPEG file `sourcePath`, turned upright by its EXIF orientation and then by `turn`
// and cut by `cut`, to `filePath` by rearranging its coefficients (TransformJpeg): the
// result holds exactly the source's blocks. `metadata` is carried as SaveImageFile carries
// it, by `options`' policy. NotPossible when the source is not a JPEG, the transform is not
// perfect, or its size is not width x height (the picture the ordinary route made): nothing
// has been written then, and the caller takes the ordinary route. Failed when the write
// failed; `reason` then says why and the target is as it was.
LosslessSave SaveJpegLosslessly(const std::string& sourcePath, JpegTurn turn, const JpegCut& cut,
                                int width, int height, const std::string& filePath,
                                const PhotoMetadata* metadata, FailureReason* reason,
                                const SaveOptions& options);

// SaveJpegLosslessly for a caller that never decoded the picture: the metadata is what
// LoadImageFile would have read from the source (made fit for the upright picture), and the
// result's size is whatever the transform gives. Reads the source once; decodes nothing.
LosslessSave SaveJpegLosslesslyUnseen(const std::string& sourcePath, JpegTurn turn,
                                      const JpegCut& cut, const std::string& filePath,
                                      FailureReason* reason, const SaveOptions& options);

// Whether SaveJpegLosslessly would rearrange the JPEG file `sourcePath` so (turned upright by
// its EXIF orientation, then by `turn`, cut by `cut`), judged from its header: a batch's plan
// decides the route before any file is written. `width` and `height` get the result's size.
bool CanSaveJpegLosslessly(const std::string& sourcePath, JpegTurn turn, const JpegCut& cut,
                           int* width, int* height);

// The extension is the text after the last "." of the whole path (folders included); the
// encoder is that of the format whose extensions (FormatTable.h) hold it, compared in any
// letter case (a to z only): "jpg", "jpeg" and "jpe" name JPEG, "tif" and "tiff" TIFF.
bool FindEncoderForPath(const std::string& filePath, EncoderId* encoder);

// The first encoder whose format description equals the name exactly (case-sensitive).
bool FindEncoderByFormat(const std::string& formatName, EncoderId* encoder);
