#pragma once
#include "Math.h"
#include "render/ShadowMapContent.h"
#include "render/WorldBox.h"

class GraficObject;
class World;

// The shadow-map texels that pixels of a camera can read of a surface inside
// readers: the camera's view volume cut down to that box, seen
// from the sun, widened by the reach of the shadow filter. The whole map when
// part of that volume lies behind the sun's eye; empty when the view meets
// none of the box.
TexelRect texelsReadThrough(const Mat4& cameraViewProjection, const WorldBox& readers,
                            const Mat4& sunViewProjection, int width, int height);

// The box around a drawable's mesh in its own coordinates, and that box placed by model.
WorldBox meshBox(const GraficObject& drawable);
WorldBox placedBox(const WorldBox& mesh, const Mat4& model);

// What this frame's pixels can read of the sun's map: the texels that the
// lit objects' pixels can read, object by object.
TexelRect texelsThisFrameReads(World& world, const Mat4& sunViewProjection);
