/*
 * Steers the snail along a centre line by holding keys, and answers questions about where it is.
 * Each chooseKeys call reads the snail's pose and speed, moves progress along the line, aims at a
 * point ahead and replaces the held keys. progress and worstDeviation carry over between calls, so
 * one Autopilot belongs to one drive. objectsNear is for failure messages and changes nothing.
 */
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

// Positive when to lies anticlockwise of from: (1, 0) to (0, 1) gives +1.57. Neither vector has to
// be normalised, as atan2 only uses the ratio.
float signedAngle(const Vec2& from, const Vec2& to)
{
    return std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to));
}

// Closest point of triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
Vec3 closestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c)
{
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    // The corners and edges are ruled out one after the other; only a point that projects inside
    // the triangle reaches the last lines, where va, vb and vc become weights.
    if (d1 <= 0 && d2 <= 0)
        return a;
    const Vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

std::string objectsNear(const World& world, const Vec3& p, float radius)
{
    std::vector<std::pair<float, std::string>> found;
    // The texts are the last textCount drawables and are left out.
    for (int32_t i = 0; i < world.drawableCount - world.textCount; ++i) {
        const GraficObject& object = world.drawable(i);
        const std::string name = object.getName();
        if (i == world.playerIndex || i == world.skyboxIndex || name.rfind("hud", 0) == 0 ||
            name.find("baum") != std::string::npos)
            continue;
        // Starting at the radius means that only something strictly closer counts.
        float nearest = radius;
        for (int f = 0; f < object.faceCount; ++f) {
            // A face holds three entries per corner, the first being a vertex index that counts
            // from 1.
            Vec3 corner[3];
            for (int c = 0; c < 3; ++c)
                corner[c] = Vec3(object.modelMatrix * Vec4(object.vertices[object.faces[f][c * 3] - 1], 1.0f));
            nearest = std::min(nearest, glm::distance(p, closestOnTriangle(p, corner[0], corner[1], corner[2])));
        }
        if (nearest < radius)
            found.emplace_back(nearest, name);
    }
    // Pairs sort by distance first and by name on a tie.
    std::sort(found.begin(), found.end());
    std::string text;
    for (const auto& [distance, name] : found)
        text += (text.empty() ? "" : ", ") + name + " (" + std::to_string(distance).substr(0, 4) + ")";
    return text.empty() ? "nothing" : text;
}

Vec3 snailPosition(const World& world)
{
    // Frames draw the snail between two ticks; the rules see the latest.
    if (world.tickPoses.valid)
        return Vec3(world.tickPoses.latest.player[3]);
    return Vec3(world.drawable(world.playerIndex).modelMatrix[3]);
}

Vec3 snailForward(const World& world)
{
    const btVector3 f = world.vehicle->getRaycastVehicle()->getForwardVector();
    // The physics world has y up and the scene has z up, so the axes are swapped and one is
    // negated.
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
    // The previous index goes in along with the position; it is -1 on the first call.
    progress = line.nearest(position, progress);
    worstDeviation = std::max(worstDeviation, glm::distance(Vec2(position), Vec2(line.at(progress))));

    // Pure pursuit: the steering angle whose arc passes through a point ahead.
    const float lookAhead = std::max(6.0f, std::fabs(speed) / 3.6f * 0.8f + 4.0f);
    // At 36 km/h lookAhead is 10 * 0.8 + 4 = 12 points; up to 9 km/h the floor of 6 applies.
    const int targetIndex = progress + int(lookAhead);
    const Vec3 along = line.at(targetIndex + 1) - line.at(targetIndex - 1);
    // The line's direction turned a quarter to the left, so a positive aimOffset moves the target
    // left.
    const Vec2 left = glm::normalize(Vec2(-along.y, along.x));
    const Vec2 target = Vec2(line.at(targetIndex)) + left * aimOffset;
    const Vec2 toTarget = target - Vec2(position);
    const float alpha = signedAngle(Vec2(snailForward(world)), toTarget);
    // With alpha at 30 degrees and the target 12 away this is atan(2.4 * 0.5 / 12), about 0.1.
    // Positive means left.
    const float wanted =
        glm::clamp(std::atan(2.0f * wheelBase * std::sin(alpha) / glm::length(toTarget)), -steeringClamp, steeringClamp);

    // Drops the keys of the previous call, which would otherwise stay down.
    input.held.clear();
    // Without a key the wheels snap straight below 0.1, so small angles are
    // held by tapping left and right in turn.
    const bool nearlyStraight = std::fabs(wanted) < 0.005f && std::fabs(world.steering) < 0.1f;
    if (!nearlyStraight)
        input.hold(world.steering < wanted ? GLFW_KEY_LEFT : GLFW_KEY_RIGHT);

    const float turn = std::fabs(line.turnAhead(progress, 30));
    // With limits of 70 and 35, a turn of 0.785 ahead allows 52.5 km/h. Between that and 60.5
    // neither key is held and the snail coasts, which keeps it from switching between throttle and
    // brake.
    const float allowed = limits.topSpeed - (limits.topSpeed - limits.cornerSpeed) * std::min(turn / 1.57f, 1.0f);
    if (speed < allowed)
        input.hold(GLFW_KEY_UP);
    else if (speed > allowed + 8.0f)
        input.hold(GLFW_KEY_SPACE);
}
