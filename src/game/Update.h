#pragma once
#include "Math.h"

class World;

// Advances world by one frame of dt seconds of wall time: runs the ticks game
// time owes (from the current tick source), then blends the last two for
// drawing. move and rotation steer the free camera. Ends the game (gRunning)
// when the tick source runs out.
void updateWorld(World& world, const Vec3& move, const Vec3& rotation, double dt);
// The frame update of gWorld, when there is one.
void updateWorld(const Vec3& move, const Vec3& rotation, double dt);
