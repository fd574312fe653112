#include "Gates.h"

#include <stdexcept>
#include <string>

namespace {

// Stretches of road nearer than this (along the centre line) are the gate's
// own: the inside of a tight curve comes close but is the same road.
constexpr double ownStretch = 25.0;
// A gate's end keeps this far from the centre line of any other stretch.
constexpr double clearOfOtherRoad = Track::halfWidth + Track::kerbWidth + 0.5;

double reachToward(const Track& track, const TrackSample& s, double side, double reach)
{
    const double step = 0.05;
    double clear = 0.0;
    for (double t = step; t <= reach + 1e-9; t += step) {
        const V2 p = s.position + side * t * s.left();
        if (track.distanceToOtherRoad(p, s.distance, ownStretch) < clearOfOtherRoad)
            break;
        clear = t;
    }
    return clear;
}

}  // namespace

Gate gateAcross(const Track& track, double distance, double reach)
{
    const TrackSample s = track.at(distance);
    const double left = reachToward(track, s, 1.0, reach);
    const double right = reachToward(track, s, -1.0, reach);
    if (left < Track::halfWidth || right < Track::halfWidth)
        throw std::runtime_error("no room for a gate across the road at " + std::to_string(distance));
    return {s.position + left * s.left(), s.position - right * s.left(), s.height};
}

std::vector<Gate> checkpointGates(const Track& track, double finishDistance, int count)
{
    std::vector<Gate> gates;
    const double reach = Track::halfWidth + gateMargin;
    for (int k = 1; k <= count; ++k)
        gates.push_back(gateAcross(track, finishDistance + track.length() * k / (count + 1), reach));
    return gates;
}
