/*
 * Updates the view matrix step by step in eye space, each turn or shift multiplied on from the
 * left.
 */
#include "game/FollowCamera.h"
#include "race/ChassisPose.h"
#include "game/World.h"

namespace {

constexpr float followDistance = 5.0f;

}  // namespace

void followCamera(World& world, Mat4& view, const ChassisPose& pose, const Vec4& playerPosition)
{
    const Vec3 sceneUp = Vec3(view * Vec4(0.0f, 0.0f, 1.0f, 0.0f));
    const float h = float(pose.heading - world.facts.snailHeadingOffsetDegrees);
    // cameraHeading holds the last heading negated, so this sum is a difference: 30 now with -20
    // stored gives 10.
    const double headingChange = h + world.cameraHeading;
    const double pitchChange = world.cameraPitch - pose.pitch;
    world.cameraHeading = -h;
    world.cameraPitch = pose.pitch;

    const Mat4 identity(1.0f);
    view = rotateDegrees(identity, float(-headingChange), sceneUp) * view;
    view = rotateDegrees(identity, float(pitchChange), Vec3(1.0f, 0.0f, 0.0f)) * view;
    // Taken after both turns, so the shift brings the player exactly to the origin before the step
    // back.
    const Vec4 eye = view * playerPosition;
    view = glm::translate(identity, -Vec3(eye) / eye.w) * view;
    view = glm::translate(identity, Vec3(0.0f, 0.0f, -followDistance)) * view;
}
