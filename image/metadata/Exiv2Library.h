#pragma once

// The one place that includes exiv2. Its 0.27 headers still use std::auto_ptr, which
// C++20 marks deprecated; the warnings say nothing about our code, so they are muted here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

namespace PhotoMetadataIo {

// Sets up exiv2 once per process before its first use: its messages are muted (the batch's
// standard error is for our own lines), and the XMP toolkit, which keeps process-wide
// state, is started with a lock so that several threads may parse and write XMP, and
// learns the schemas the program names itself. It runs when the program starts; later
// calls only make sure of it.
void PrepareExiv2();

} // namespace PhotoMetadataIo
