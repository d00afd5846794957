#pragma once

#include "image/JpegTransform.h"
#include "image/SaveOptions.h"

#include <optional>
#include <string>

struct ProcessingSettings;

// What the settings decide of the way a result is made: the encoders' options, whether a
// file is only copied, whether a JPEG's blocks can be rearranged instead of encoded. The
// planner (FilePlan.h) asks these for every file before anything is written.
//
// Threading: functions of their arguments and of the files they read; any thread.

// How a result is encoded: the one place where settings become the encoders' options.
SaveOptions SaveOptionsFor(const ProcessingSettings& settings);

// Whether a result written to `output` from `source` would be the source's own bytes when
// no operation changes the picture: it goes into the source's own format (by content) and
// every save option is the default. Each option that chooses another format or encoding
// must make this false.
bool SavesAsSourceWhenUnchanged(const ProcessingSettings& settings, const std::string& source,
                                const std::string& output);

// Whether a loaded picture of width x height would be saved exactly as its source is: no
// operation changes it and SavesAsSourceWhenUnchanged. Such a file is copied byte for byte,
// or left alone when the result would replace it.
bool WouldSaveAsSource(const ProcessingSettings& settings, const std::string& source,
                       const std::string& output, int width, int height);

// The turn a JPEG's blocks take when the enabled operations are only mirrors, quarter turns
// and a cut (the cut is checked on the file), and the settings keep the source's quality
// and colour resolution; none otherwise.
std::optional<JpegTurn> LosslessTurnFor(const ProcessingSettings& settings);

// LosslessTurnFor for a picture whose upright size is known: besides, when the resize is the
// only operation and leaves a picture of width x height at its size (as "only shrink" does
// to a small photo), nothing is done to the blocks, so only the metadata changes and the
// compressed data can be kept as it is (turned upright by its EXIF orientation).
std::optional<JpegTurn> LosslessTurnFor(const ProcessingSettings& settings, int width, int height);

// The cut a lossless route applies, as the cut stage's margins give it; empty without a cut.
JpegCut LosslessCutFor(const ProcessingSettings& settings);

// The quality a JPEG result of `source` is written at: the source's own, estimated from its
// tables, when the settings ask for it and the source is a JPEG; else the settings' number.
int JpegQualityFor(const ProcessingSettings& settings, const std::string& source);

// Whether a batch would only encode every source again over itself: overwriting, with no
// operation, in the source's format and as files are written by default. Such a batch loses
// quality for nothing; the window and quillmar-batch refuse it before starting.
bool OnlySavesAgain(const ProcessingSettings& settings);
