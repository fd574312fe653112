#pragma once
#include <vector>
#include "Math.h"
#include "render/WorldBox.h"

class GraficObject;

// A rectangle of shadow-map texels, [x0, x1) x [y0, y1).
struct TexelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool empty() const { return x0 >= x1 || y0 >= y1; }
    void include(const TexelRect& other);
    bool overlaps(const TexelRect& other) const;
    bool contains(const TexelRect& other) const;
};

// The texels of outer that inner leaves out, as at most four rectangles (below,
// above, left, right of inner); inner lies within outer.
std::vector<TexelRect> partsOutside(const TexelRect& outer, const TexelRect& inner);

// What the sun's depth map was last drawn from. Only the player moves in a
// normal frame, so a frame redraws just the texels it left and entered instead
// of the whole 8192 x 6144 map.
struct ShadowMapContent {
    bool valid = false;
    Mat4 lightView{1.0f};
    Mat4 lightProjection{1.0f};
    float offsetFactor = 0.0f;
    float offsetUnits = 0.0f;
    std::vector<Mat4> modelMatrices;  // one per drawable
    // The texels drawn from that state. A frame draws only what its view can
    // read; the rest of the map is out of date until a view reaches it.
    TexelRect current;
    // Texels the last update cleared and drew, all its regions together: what
    // a frame paid for its map.
    long long texelsDrawn = 0;
    std::vector<TexelRect> regionsDrawn;  // those regions themselves
    std::vector<WorldBox> meshBoxes;  // one per drawable, in its own coordinates, made once
    std::vector<std::vector<WorldBox>> runBoxes;  // per drawable, its triangle runs' boxes, made once
    // The flat mesh drawn first in place of a clear (see FlatCover.h), found
    // with the run boxes; -1 when the level has none.
    int coverIndex = -1;
    std::vector<Vec3> coverOutline;  // in the cover's own coordinates
};

// The texels of a width x height map that the object, placed by model, can
// cover in the light's view: its bounding sphere's cube, projected, plus a
// margin. The whole map when no tight bound exists (no positions, or a corner
// behind the light).
TexelRect lightSpaceRect(const GraficObject& object, const Mat4& model, const Mat4& lightViewProjection, int width,
                         int height);
// The same for a box in an object's own coordinates, placed by model; empty
// for an empty box.
TexelRect lightSpaceRect(const WorldBox& box, const Mat4& model, const Mat4& lightViewProjection, int width, int height);
