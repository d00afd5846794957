#pragma once

#include "image/TwDIB.h"
#include "image/metadata/PhotoMetadata.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// How many images a run keeps besides the shown one: the loaded picture ("File") and one
// per operation of the pipeline (see Stage.h), in pipeline order.
inline constexpr size_t kStageImageCount = 5;

// The stage images of the preview and the file they come from. The preview view owns one;
// the pipeline writes it on the worker thread; a batch that works on several files at once
// gives each file under way a private one.
//
// Locking: imageLock guards what a window reads of the shown cache: displayImage and
// currentFile, which the painting thread reads under it. The other members belong to the
// one run that works on the cache at a time (a batch run, a preview run or a batch's
// private file); a batch run holds imageLock while it runs anyway, a live preview run only
// while it changes displayImage or currentFile. Whoever else reads them (a preview request
// on the user-interface thread, the sampler) does so only while no run works on the cache.
struct StageCache {
    StageCache() = default;
    // The named images below refer into `stageImages`; a copy would refer into the original.
    StageCache(const StageCache&) = delete;
    StageCache& operator=(const StageCache&) = delete;

    TwDIB displayImage; // what the view paints
    // The image each stage made, by the stage's order: [0] as loaded by "File", then one per
    // operation. Indexed by the pipeline, the sampler and the batch; named for everyone else.
    std::array<TwDIB, kStageImageCount> stageImages;
    TwDIB& originalImage = stageImages[0];
    TwDIB& flippedImage = stageImages[1];
    TwDIB& rotatedImage = stageImages[2];
    TwDIB& cutImage = stageImages[3];
    TwDIB& resizedImage = stageImages[4];

    // The path of the image shown; "NULL" until a file has been loaded.
    std::string currentFile = "NULL";
    // What that file carries besides its pixels (EXIF, XMP, IPTC, ICC profile), written
    // into its result. Set by the "File" stage with `originalImage`.
    PhotoMetadata metadata;
    // Set: the view shows the loaded image unprocessed.
    bool showOriginal = true;
    // Set: the last run made its result without the turned and the cut image (a batch's
    // chained step, see PipelineControl::resultOnly) and handed the result itself to
    // displayImage; those three are empty although their stages are enabled, and a run
    // that would start after the rotation starts at it. Cleared only once a run has made
    // both again: a run abandoned or failed before then leaves them missing still.
    bool turnedAndCutSkipped = false;
    // Set: originalImage came from the decoder already reduced for a batch's resize
    // (ReducedLoad.h), so it is not the picture; a run that would start after the "File"
    // stage loads the file again instead, and the preview's sampler takes nothing from it.
    bool originalReduced = false;
    // Set: the last run was a batch's for a file whose result is made from the file's own
    // blocks (a lossless route, LosslessPreview.h): it made no result picture, only what is
    // shown of it (a reduced picture, or nothing where no one looks), so displayImage is
    // not the result and the result is written from the file alone.
    bool resultFromSource = false;

    // The stage order a run asked to start at `order` starts at.
    int FirstOrderToRun(int order) const;

    // Every byte the images hold, the shown one included: what the memory budget counts
    // as held while a run makes its next image.
    uint64_t HeldBytes() const;

    // The memory rule of a stage (MemoryBudget.h): frees `target` (the stage replaces it
    // anyway), then asks whether a new image of width x height pixels, counted twice for
    // the copy a run publishes, fits beside everything else held. True for sizes below 1:
    // the stage refuses those itself, with nothing allocated.
    bool MakeRoomFor(TwDIB* target, int64_t width, int64_t height);

    // Frees every stage image from `order` on (not the shown one).
    void FreeStagesFrom(size_t order);
    void FreeAll();
    // Exchanges every image (the shown one included) with `other`'s.
    void SwapImages(StageCache& other) noexcept;
};

// What the processing code needs of the preview view: its stage images and a way to show
// the newest result fitted to the window.
//
// Threading: the batch calls FitAndRepaint on the worker thread; a window implementation
// must carry it out on the user-interface thread and return only when it is done. It is
// never called while imageLock is held by the calling thread.
class PreviewView : public StageCache {
public:
    virtual ~PreviewView() = default;
    virtual void FitAndRepaint() = 0;
    // Whether anyone looks at the pictures of this view. A view no window shows (the
    // command line's) lets a batch skip decoding where the result does not need the picture.
    virtual bool ShowsPictures() const { return true; }
};
