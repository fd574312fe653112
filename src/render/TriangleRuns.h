#pragma once
#include <vector>
#include "Math.h"
#include "drawables/VertexBlocks.h"
#include "render/ShadowMapContent.h"
#include "render/WorldBox.h"

class GraficObject;

// A mesh's triangles taken in runs of consecutive ones, as they lie in its
// vertex buffer. The level's meshes are written row by row, so a run covers a
// compact patch of ground: redrawing a small part of the shadow map needs only
// the runs that reach it, not every vertex of the meadow.
constexpr int trianglesPerRun = 256;

// The box around each run's corners, in the mesh's own coordinates.
std::vector<WorldBox> triangleRunBoxes(const GraficObject& mesh, int runLength = trianglesPerRun);

// The vertex ranges of the runs whose box, placed by model, reaches region in
// a width x height map; runs next to each other merged into one range.
std::vector<VertexRange> runsReaching(const std::vector<WorldBox>& runBoxes, int vertexCount, const Mat4& model,
                                      const Mat4& lightViewProjection, const TexelRect& region, int width, int height,
                                      int runLength = trianglesPerRun);
