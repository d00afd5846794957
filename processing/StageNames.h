#pragma once

// The pipeline's stages in order. A request names the first stage to recompute; names are
// compared with these literals exactly (whole string, case-sensitive). The stage list
// (Stage.h) gives their order.
namespace StageNames {

inline constexpr const char* kFile = "File";
inline constexpr const char* kFlip = "Flip";
inline constexpr const char* kRotate = "Rotate";
inline constexpr const char* kCutting = "Cutting";
inline constexpr const char* kReSize = "ReSize";

} // namespace StageNames
