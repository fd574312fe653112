/*
 * Keeps the camera behind the snail by applying each call's change in heading and pitch to the
 * existing view matrix, with the last angles remembered in the world.
 */
#include "game/FollowCamera.h"
#include "race/ChassisPose.h"
#include "game/World.h"

namespace {

constexpr float followDistance = 5.0f;

}  // namespace

Vec3 sceneUpInEye(const World& world)
{
    return Vec3(world.camera->view * Vec4(0.0f, 0.0f, 1.0f, 0.0f));
}

void followCamera(World& world, const ChassisPose& pose, const Vec4& playerPosition, const Vec3& sceneUp)
{
    const float h = float(pose.heading - world.facts.snailHeadingOffsetDegrees);
    // cameraHeading holds the negated last heading, so this sum is a difference: after 10 degrees,
    // a new h of 15 gives 5.
    const double headingChange = h + world.cameraHeading;
    const double pitchChange = world.cameraPitch - pose.pitch;
    world.cameraHeading = -h;
    world.cameraPitch = pose.pitch;

    Mat4& view = world.camera->view;
    const Mat4 identity(1.0f);
    view = rotateDegrees(identity, float(-headingChange), sceneUp) * view;
    view = rotateDegrees(identity, float(pitchChange), Vec3(1.0f, 0.0f, 0.0f)) * view;
    const Vec4 eye = view * playerPosition;
    // Moves the player to the eye's origin, so that the next step leaves it straight ahead.
    view = glm::translate(identity, -Vec3(eye) / eye.w) * view;
    view = glm::translate(identity, Vec3(0.0f, 0.0f, -followDistance)) * view;
}
