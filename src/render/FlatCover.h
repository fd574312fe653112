#pragma once
#include <vector>
#include "Math.h"
#include "render/ShadowMapContent.h"
#include "scene/ObjFile.h"

// A flat mesh that tiles a convex outline without gaps (the level's sea) puts
// a depth into every shadow-map texel inside that outline. Drawn first, with
// no depth test, it replaces the clear there: a redraw of part of the map
// then clears only the texels beyond it, and the clear, a full layer of
// texels of its own, costs a software renderer as much as the sea does.

// The outline of the mesh's triangles in its own coordinates, corners in
// order around it, when they lie in one plane, all face the same way and tile
// their convex hull: edge to edge, every inner edge shared by exactly two of
// them, so the rasteriser leaves no texel inside it out. Empty otherwise (a
// gap, an overlap, a vertex on another triangle's edge, a bend).
std::vector<Vec3> tiledConvexOutline(const std::vector<Vec3>& vertices, const std::vector<ObjFace>& faces);

// That outline placed by model and seen through the sun's view-projection,
// in texel coordinates of a width x height map, cut where the depth range
// would clip the mesh; empty when it is hidden or edge-on. Convex.
std::vector<Vec2> coverInMap(const std::vector<Vec3>& outline, const Mat4& model, const Mat4& lightViewProjection,
                             int width, int height);

// The parts of region whose texels the cover may leave out: everything in
// region but the widest span of columns it covers in every row, kept a texel
// clear of its edges. At most two rectangles, left and right of that span; the
// whole region when the cover spans none of it.
std::vector<TexelRect> partsBeyondCover(const TexelRect& region, const std::vector<Vec2>& cover);
