#pragma once
#include <string>
#include <vector>

#include "Island.h"
#include "Mesh.h"
#include "Track.h"

struct NamedMesh {
    std::string name;
    Mesh mesh;
};

// Trees in four groups (by quarter of the island, so that frustum culling
// can skip some); their names contain "baum", which keeps them out of the
// physics world.
std::vector<NamedMesh> treeGroups(const Track& track, const Island& island);
// Each rock on its own, placed.
std::vector<Mesh> rocks(const Track& track, const Island& island);

// One piece of guard rail from sample `sample` to the next, on the outside
// of a curve (side: +1 left of the driving direction, -1 right), standing on
// the ground at a and b.
struct RailSegment {
    V3 a{0.0}, b{0.0};
    double side = 0.0;
    int sample = 0;
};
constexpr double railOffset = Track::halfWidth + Track::kerbWidth + 2.5;
std::vector<RailSegment> railSegments(const Track& track, const Island& island);
// Guard rails on the outside of the curves.
Mesh barriers(const std::vector<RailSegment>& rails);
// The arch over the finish line and the chequered line on the road.
Mesh finishArch(const Track& track);
Mesh finishLine(const Track& track);
