#pragma once
#include <vector>

#include "Mesh.h"
#include "Track.h"

// The island the circuit runs on: rolling meadows that meet the road just
// below its surface, sandy cliffs all around and the sea below.
class Island {
public:
    static constexpr double cell = 3.0;
    static constexpr double seaLevel = -6.0;
    static constexpr double belowRoad = 0.4;  // terrain under the road and kerbs

    Island(const Track& track, const TrackDesign& design);

    // Height of the triangulated terrain at p (what the wheels would meet).
    double meshHeight(const V2& p) const;
    // Land above the fall limit: where the snail can still drive.
    bool drivable(const V2& p) const { return meshHeight(p) > -3.5; }

    Mesh grassMesh() const;
    Mesh sandMesh() const;
    Mesh seaMesh(const V2& minCorner, const V2& maxCorner) const;

    V2 origin{0.0};
    int columns = 0, rows = 0;  // grid points
    std::vector<double> heights;
    std::vector<double> coast;  // 0 inland, 1 on the cliffs

    // Heights of the terrain away from the road; also used for placing scenery.
    double naturalHeight(const V2& p) const;

private:
    const TrackDesign& design;
    double coastDistance(const V2& p) const;
    double height(int i, int j) const { return heights[size_t(j) * columns + i]; }
    V2 point(int i, int j) const { return origin + cell * V2(i, j); }
    Mesh cells(bool sand) const;
};
