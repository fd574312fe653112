#pragma once
#include <string>

// The race computes with IEEE rounding to nearest and with subnormal numbers
// kept, as every machine does by default. A graphics driver or a library may
// change that for the whole thread (flush-to-zero makes shaders' CPU paths
// faster); then the same lap would drive differently here than on the
// leaderboard's server.
//
// Puts the default environment back if anything was changed. Returns what was
// found changed, in German, or an empty text when all was as it should be.
std::string restoreExactFloatEnvironment();

// The console line for what restoreExactFloatEnvironment found changed.
std::string floatEnvironmentLine(const std::string& changed);
