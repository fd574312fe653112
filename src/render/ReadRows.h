#pragma once
#include <vector>
#include "Math.h"
#include "render/ShadowMapContent.h"

// Where a camera's pixels can read the sun's map: the view volume cut down to
// a box and seen from the sun is a convex outline, in texel coordinates. A
// rectangle around a slanted outline holds a third more texels than the
// outline; a moving sun redraws them all every frame.
struct ReadOutline {
    bool wholeMap = false;      // no tight outline: a corner behind the sun
    std::vector<Vec2> corners;  // convex, counter-clockwise; empty when nothing is read
};

// The convex hull of points, counter-clockwise, without repeated or collinear
// corners.
std::vector<Vec2> convexHull(std::vector<Vec2> points);

// The texels the outlines can read, in rows: the bounding rectangle's rows cut
// into `rows` bands of equal height, each band as wide as the outlines reach
// within it. reach widens every outline on all sides (the shadow filter's
// taps). Empty bands are left out; a whole-map outline gives the whole map.
std::vector<TexelRect> readRows(const std::vector<ReadOutline>& outlines, int rows, float reach, int width,
                                int height);

// The largest rectangle inside the union of rows that are stacked one on the
// next, as readRows gives them: what a redraw of those rows leaves current.
TexelRect largestRectangleInside(const std::vector<TexelRect>& rows);
