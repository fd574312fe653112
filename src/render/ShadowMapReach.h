#pragma once
#include <vector>
#include "Math.h"
#include "render/ReadRows.h"
#include "render/ShadowMapContent.h"
#include "render/WorldBox.h"

class GraficObject;
struct RenderScene;

// Where pixels of a camera can read the sun's map on a surface inside
// readers: the camera's view volume cut down to that box, seen from the sun.
// The whole map when part of that volume lies behind the sun's eye; nothing
// when the view meets none of the box.
ReadOutline outlineReadThrough(const Mat4& cameraViewProjection, const WorldBox& readers,
                               const Mat4& sunViewProjection, int width, int height);
// The texels around that outline, widened by the reach of the shadow filter.
TexelRect texelsReadThrough(const Mat4& cameraViewProjection, const WorldBox& readers,
                            const Mat4& sunViewProjection, int width, int height);

// The box around a drawable's mesh in its own coordinates, and that box placed by model.
WorldBox meshBox(const GraficObject& drawable);
WorldBox placedBox(const WorldBox& mesh, const Mat4& model);

// What this frame's pixels can read of the sun's map: the texels that the
// lit objects' pixels can read, object by object.
TexelRect texelsThisFrameReads(RenderScene& world, const Mat4& sunViewProjection);
// The same in rows (see readRows): what a frame redraws when the sun has moved.
std::vector<TexelRect> texelRowsThisFrameReads(RenderScene& world, const Mat4& sunViewProjection, int rows);
