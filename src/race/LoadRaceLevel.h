#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct RaceLevel;

// Loads the level of scenePath (relative to the game folder, which must be the
// working directory) the way the race needs it: every mesh for the
// fingerprint, the colliding ones as triangles, the start, the level's facts
// and the centre line; no window, GL or sound, and nothing on the console.
// Throws a LoadError naming the file when the level cannot be read.
std::shared_ptr<const RaceLevel> loadRaceLevel(const std::string& scenePath);

// The fingerprint of that level alone: every file read as above, but without
// the collision mesh's tree and inner edges, two thirds of a load.
uint64_t loadLevelFingerprint(const std::string& scenePath);
