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
Mesh rocks(const Track& track, const Island& island);
// Guard rails on the outside of the curves.
Mesh barriers(const Track& track, const Island& island);
// The arch over the finish line and the chequered line on the road.
Mesh finishArch(const Track& track);
Mesh finishLine(const Track& track);
