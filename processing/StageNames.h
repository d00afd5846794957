#pragma once

#include <string>

// The pipeline's stages in order. A request names the first stage to recompute; names are
// compared with these literals exactly (whole string, case-sensitive).
namespace StageNames {

inline constexpr const char* kFile = "File";
inline constexpr const char* kFlip = "Flip";
inline constexpr const char* kRotate = "Rotate";
inline constexpr const char* kCutting = "Cutting";
inline constexpr const char* kReSize = "ReSize";

// The position of a stage name in the pipeline (File 0 .. ReSize 4); -1 for anything that
// is not one of the five names exactly.
inline int StageOrder(const std::string& stage) {
    const char* names[] = {kFile, kFlip, kRotate, kCutting, kReSize};
    for (int order = 0; order < 5; ++order) {
        if (stage == names[order]) {
            return order;
        }
    }
    return -1;
}

} // namespace StageNames
