#pragma once

#include "Stage.h"

// Each operation's descriptor, defined in the operation's own file. The list (StageList.cpp)
// puts them in pipeline order.
extern const Stage kFlipStage;
extern const Stage kRotateStage;
extern const Stage kCutStage;
extern const Stage kResizeStage;
