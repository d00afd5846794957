#pragma once

#include <string_view>

// A stage by its place in the pipeline: File (0) loads the photo, then each operation of the
// stage list (Stages(), Stage.h) at its order, from 1 on. Requests and the code inside name
// stages this way; a stage's name ("Flip", Stage::name) is what users and messages see.
// The enumerators name the operations for the code that means one of them (the form's
// groups, the chained step, the lossless route); an operation added to the stage list has
// its index without one, and the code that walks the list needs none.
enum class StageIndex : int {
    None = -1, // no stage: a run from it recomputes nothing
    File = 0,
    Flip = 1,
    Rotate = 2,
    Cutting = 3,
    ReSize = 4,
};

// The stage of exactly this name (whole string, case-sensitive: "resize" is none), or None.
StageIndex StageIndexNamed(std::string_view name);

// The name users see for `stage` ("File" for the load); empty for None and beyond the list.
const char* StageName(StageIndex stage);

// Whether `stage` is an operation of the stage list (neither the load nor None).
bool IsOperation(StageIndex stage);
