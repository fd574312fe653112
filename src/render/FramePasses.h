#pragma once

struct RenderScene;

// The two passes every plain frame runs, open to the benchmark so that it
// times exactly what the renderer draws.
// The sun's depth into the whole shadow-map target, under the world's polygon offset.
void shadowPass(RenderScene& world);
// What a frame does: draws the texels its view reads that are not current yet
// (all it reads when the sun or the polygon offset changed) and redraws those
// whose depth changed since the map was drawn.
void updateShadowMap(RenderScene& world);
