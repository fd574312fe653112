#include "autopilot/Autopilot.h"
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <algorithm>
#include <cmath>
#include "game/FakeInput.h"
#include "game/WorldParts.h"

namespace {

constexpr float wheelBase = 1.2f;  // front to rear axle
constexpr float steeringClamp = 0.6f;

float signedAngle(const Vec2& from, const Vec2& to)
{
    return std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to));
}

}  // namespace

Vec3 snailPosition(const World& world)
{
    return Vec3(world.drawable(world.playerIndex).modelMatrix[3]);
}

Vec3 snailForward(const World& world)
{
    const btVector3 f = world.vehicle->getRaycastVehicle()->getForwardVector();
    return Vec3(f.x(), -f.z(), f.y());
}

float snailSpeed(const World& world)
{
    return world.vehicle->getRaycastVehicle()->getCurrentSpeedKmHour();
}

Autopilot::Autopilot(const CentreLine& line_, FakeInput& input_, Limits limits_)
    : line(line_), input(input_), limits(limits_)
{
}

void Autopilot::chooseKeys(const World& world)
{
    const Vec3 position = snailPosition(world);
    const float speed = snailSpeed(world);
    progress = line.nearest(position, progress);
    worstDeviation = std::max(worstDeviation, glm::distance(Vec2(position), Vec2(line.at(progress))));

    // Pure pursuit: the steering angle whose arc passes through a point ahead.
    const float lookAhead = std::max(6.0f, std::fabs(speed) / 3.6f * 0.8f + 4.0f);
    const int targetIndex = progress + int(lookAhead);
    const Vec3 along = line.at(targetIndex + 1) - line.at(targetIndex - 1);
    const Vec2 left = glm::normalize(Vec2(-along.y, along.x));
    const Vec2 target = Vec2(line.at(targetIndex)) + left * aimOffset;
    const Vec2 toTarget = target - Vec2(position);
    const float alpha = signedAngle(Vec2(snailForward(world)), toTarget);
    const float wanted =
        glm::clamp(std::atan(2.0f * wheelBase * std::sin(alpha) / glm::length(toTarget)), -steeringClamp, steeringClamp);

    input.held.clear();
    // Without a key the wheels snap straight below 0.1, so small angles are
    // held by tapping left and right in turn.
    const bool nearlyStraight = std::fabs(wanted) < 0.02f && std::fabs(world.steering) < 0.1f;
    if (!nearlyStraight)
        input.hold(world.steering < wanted ? GLFW_KEY_LEFT : GLFW_KEY_RIGHT);

    const float turn = std::fabs(line.turnAhead(progress, 30));
    const float allowed = limits.topSpeed - (limits.topSpeed - limits.cornerSpeed) * std::min(turn / 1.57f, 1.0f);
    if (speed < allowed)
        input.hold(GLFW_KEY_UP);
    else if (speed > allowed + 8.0f)
        input.hold(GLFW_KEY_SPACE);
}
