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
// physics world. `taken` holds the spots already used: trees and rocks do not
// overlap.
std::vector<NamedMesh> treeGroups(const Track& track, const Island& island, const TrackDesign& design,
                                  std::vector<V2>& taken);
// Each rock on its own, placed.
std::vector<Mesh> rocks(const Track& track, const Island& island, const TrackDesign& design,
                        std::vector<V2>& taken);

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
// Where the finish line crosses the road: its middle on the centre line, the
// driving direction there and the road height.
struct FinishSpot {
    V2 centre{0.0};
    V2 forward{-1.0, 0.0};
    double height = 0.0;
    V2 right() const { return V2(forward.y, -forward.x); }
    // From the line's own frame (x against the driving direction, y to the
    // driver's right, z up from the road) into the scene.
    M4 frame() const;
};
FinishSpot finishSpot(const Track& track, double distance);
// The arch over the finish line and the chequered line on the road.
Mesh finishArch(const FinishSpot& finish);
Mesh finishLine(const FinishSpot& finish);
