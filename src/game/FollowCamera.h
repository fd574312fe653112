#pragma once
#include "Math.h"

class World;
struct ChassisPose;

// Turns the view by the snail's heading and pitch change since the last call
// and puts the eye 5 units behind the snail at playerPosition. sceneUp is the
// scene's z axis in eye space, taken before the view changes.
void followCamera(World& world, const ChassisPose& pose, const Vec4& playerPosition, const Vec3& sceneUp);

// The scene's up axis in the camera's eye space.
Vec3 sceneUpInEye(const World& world);
