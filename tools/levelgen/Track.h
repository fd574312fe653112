#pragma once
#include <vector>

#include "Mesh.h"
#include "TrackDesign.h"

// The circuit: a closed centre line laid out from straights and arcs, with a
// height profile and a gentle banking in the curves.
struct TrackSample {
    V2 position{0.0};
    V2 direction{1.0, 0.0};  // unit, along the driving direction
    double distance = 0.0;   // arc length from the first sample
    double height = 0.0;     // road centre z
    double bank = 0.0;       // tangent of the bank angle; positive: left edge higher
    double curvature = 0.0;  // positive in left turns
    V2 left() const { return V2(-direction.y, direction.x); }
};

struct TrackPoint {
    int segment = 0;       // sample index where the nearest piece starts
    double along = 0.0;    // 0..1 within that piece
    double lateral = 0.0;  // signed, positive to the left of the driving direction
    double distance = 0.0; // unsigned distance to the centre line
    double height = 0.0;   // road surface z there (lateral clamped to the road)
};

class Track {
public:
    static constexpr double halfWidth = 6.5;  // road 13 units wide
    static constexpr double kerbWidth = 1.0;
    static constexpr double kerbDrop = 0.12;

    explicit Track(const TrackDesign& design);

    // Surface point at sample i, lateral offset from the centre (left positive).
    V3 surface(int i, double lateral) const;
    TrackPoint nearest(const V2& p) const;
    // The centre line at an arc length from the first sample (taken round
    // the lap): position, driving direction and road height.
    TrackSample at(double distance) const;
    // Distance from p to the centre line, leaving out the stretch within
    // `skip` (arc length) of `distance`: how close another part of the road
    // comes.
    double distanceToOtherRoad(const V2& p, double distance, double skip) const;
    bool inside(const V2& p) const;  // within the loop (the infield)
    double length() const { return totalLength; }
    int count() const { return int(samples.size()); }
    V2 minCorner() const;
    V2 maxCorner() const;

    std::vector<TrackSample> samples;

    Mesh roadMesh() const;
    Mesh kerbMesh() const;

private:
    double totalLength = 0.0;
};
