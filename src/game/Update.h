#pragma once
#include "Math.h"

class World;

// Advances world by one frame of dt seconds of wall time: runs the ticks game
// time owes (from the world's tick source), then blends the last two for
// drawing. move and rotation steer the free camera. Returns false when the
// tick source ran out: the game ends.
bool updateWorld(World& world, const Vec3& move, const Vec3& rotation, double dt);
