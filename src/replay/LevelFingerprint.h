#pragma once
#include <cstdint>

class World;

// Changes whenever the level's objects, their placement or meshes, or the
// rules a lap is driven by change: a record only counts on the level and
// rules it was driven on, and its inputs only replay there.
uint64_t levelFingerprint(const World& world);
