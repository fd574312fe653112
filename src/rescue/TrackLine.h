#pragma once
#include <vector>
#include "Math.h"

// The middle of the road as a closed polyline in driving order, in scene
// coordinates (z is the road surface), with how far the road reaches to
// either side. Read from the level; rescues put the snail back on it.
struct TrackLine {
    std::vector<Vec3> points;  // at least three, no two neighbours equal
    float halfWidth = 0.0f;

    int size() const { return int(points.size()); }
    int wrap(int index) const { return ((index % size()) + size()) % size(); }
    const Vec3& at(int index) const { return points[wrap(index)]; }
    // Unit direction of travel at point index, level (no z), along its segment.
    Vec3 direction(int index) const;
};

// Where a point lies relative to the line, measured in the ground plane.
struct LinePosition {
    int segment = 0;        // the nearest segment runs from point segment to segment + 1
    float along = 0.0f;     // 0..1 within it
    float distance = 0.0f;  // from the line, sideways
};

LinePosition project(const TrackLine& line, const Vec3& p);
