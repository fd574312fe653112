#pragma once
#include <vector>

#include "Mesh.h"
#include "Track.h"

// A line across the road that the snail passes: from a to b in the ground
// plane at height z. The driving direction is to the left of a -> b, so a
// lies on the driver's left.
struct Gate {
    V2 a{0.0}, b{0.0};
    double z = 0.0;
};

// Room beyond the road edge on either side of a checkpoint gate.
constexpr double gateMargin = 2.0;

// A gate across the centre line at an arc length, reaching `reach` to either
// side, shortened where it would come within the kerbs of another stretch of
// road (at a hairpin, say); throws when it could no longer span the road.
Gate gateAcross(const Track& track, double distance, double reach);

// `count` checkpoint gates in driving order from the finish line, dividing
// the lap into count + 1 equal parts by arc length.
std::vector<Gate> checkpointGates(const Track& track, double finishDistance, int count);
