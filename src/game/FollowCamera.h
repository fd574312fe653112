#pragma once
#include "Math.h"

class World;
struct ChassisPose;

// Turns view by the snail's heading and pitch change since the last call
// (kept in the world) about the scene's up axis as view sees it, and puts
// the eye 5 units behind the snail at playerPosition.
void followCamera(World& world, Mat4& view, const ChassisPose& pose, const Vec4& playerPosition);
