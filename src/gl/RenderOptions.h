#pragma once
#include <cstdint>

// Process-wide switches flipped by the option keys and read by the renderer,
// the texture binds and the frame update.
extern bool textureQualityNearest;  // false: bilinear
extern int32_t mipmapMode;          // 0 off, 1 nearest level, 2 linear between levels
extern bool frustumCulling;
extern bool alphaTest;              // alpha blending on or off
extern bool wireframe;
extern bool physicsDebug;
extern bool boundingBoxes;
extern bool showObjectCount;
extern bool daylightCycle;
extern bool snailDeform;

// Puts every switch back to its start value (tests use it between cases).
void resetRenderOptions();
