/*
 * Holds the one registered frame, which is null until SetMain is called.
 */
#include "FrameServices.h"

namespace {
FrameServices* mainFrame = nullptr;
}

FrameServices* FrameServices::Main() {
    return mainFrame;
}

void FrameServices::SetMain(FrameServices* frame) {
    mainFrame = frame;
}
