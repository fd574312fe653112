#pragma once
#include <string>
#include <vector>
#include "Math.h"

class GraficObject;

// The middle of a road mesh, recovered from its two edges: the road is a
// closed ribbon, so its boundary edges form an outer and an inner loop.
class CentreLine {
public:
    // Points about one unit apart in scene coordinates, ordered so that the
    // line leaves `start` heading along `startDirection`. Throws a message
    // when the mesh is not a closed ribbon.
    CentreLine(const GraficObject& road, const Vec3& start, const Vec3& startDirection);

    // The index of the point nearest to p, searched within `window` points
    // around `hint` (the whole line when hint is negative).
    int nearest(const Vec3& p, int hint = -1, int window = 40) const;
    const Vec3& at(int index) const { return points[wrap(index)]; }
    int size() const { return int(points.size()); }
    int wrap(int index) const { return ((index % size()) + size()) % size(); }
    // Half the road's width at a point: distance from the centre to an edge.
    float halfWidth(int index) const { return halfWidths[wrap(index)]; }
    // Turn of the line over the next `span` points, in radians (left positive).
    float turnAhead(int index, int span) const;
    float length() const { return totalLength; }

private:
    std::vector<Vec3> points;
    std::vector<float> halfWidths;
    float totalLength = 0.0f;
};
