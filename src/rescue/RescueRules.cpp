/*
 * Decides when the snail needs a rescue and where it is put down, without touching the world
 * itself. watchRescue adds up time from tick to tick in RescueWatch, while noteRoad remembers the
 * last position on the road for rescuePlace to use.
 */
#include "rescue/RescueRules.h"
#include <cmath>

namespace {

// Accumulated ticks of 1/60 s fall a hair short of a whole number of seconds.
constexpr double timeSlack = 1e-9;

bool tippedOver(const Vec3& up) { return up.z < std::cos(glm::radians(tiltLimitDegrees)); }
bool upright(const Vec3& up) { return up.z > std::cos(glm::radians(uprightDegrees)); }

}  // namespace

RescueReason watchRescue(RescueWatch& watch, const SnailSense& snail, double dt)
{
    // Two limits keep the state from flickering: lying begins beyond the tilt limit and ends only
    // once the snail is upright again.
    watch.lying = tippedOver(snail.up) || (watch.lying && !upright(snail.up));
    watch.tiltedFor = watch.lying ? watch.tiltedFor + dt : 0.0;

    // Measured from where the stuck clock last restarted, not from the previous tick, so slow but
    // steady progress still counts as moving.
    const bool moved = glm::distance(snail.position, watch.stuckFrom) >= progressDistance;
    if (!snail.driving || moved) {
        watch.stuckFor = 0.0;
        watch.stuckFrom = snail.position;
    } else {
        watch.stuckFor += dt;
    }

    RescueReason reason = RescueReason::None;
    if (snail.rescueKey)
        reason = RescueReason::Key;
    else if (watch.tiltedFor >= rescuePatience - timeSlack)
        reason = RescueReason::Tilted;
    else if (watch.stuckFor >= rescuePatience - timeSlack)
        reason = RescueReason::Stuck;
    if (reason != RescueReason::None)
        watch = RescueWatch{};
    return reason;
}

void noteRoad(RoadMemory& memory, const TrackLine& line, const Vec3& position)
{
    const LinePosition here = project(line, position);
    if (here.distance > line.halfWidth)
        return;
    memory.known = true;
    memory.lastOnRoad = here;
}

RescuePlace rescuePlace(const TrackLine& line, const RoadMemory& memory, const Vec3& position,
                        const GateLine& finish)
{
    const LinePosition left = memory.known ? memory.lastOnRoad : project(line, position);
    int index = left.segment;
    const Vec3 leftAt = glm::mix(line.at(index), line.at(index + 1), left.along);
    // Going back to the segment's start would put the snail behind a finish line it has already
    // passed. Leaving segment 12 at 0.6 with the finish at 0.4 therefore gives point 13; leaving
    // at 0.3 gives point 12.
    if (gateCrossing(finish, line.at(index), leftAt))
        index += 1;
    return {line.at(index), line.direction(index)};
}
