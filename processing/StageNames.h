#pragma once

// The name of the load, the stage before every operation; each operation's name is in its
// descriptor (Stage::name). Names are what users and messages see: the code inside knows a
// stage by its index (StageIndex.h).
namespace StageNames {

inline constexpr const char* kFile = "File";

} // namespace StageNames
