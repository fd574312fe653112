#pragma once
#include <cstdint>

// The switches of the option keys: how the picture is drawn, and the two
// animations the frame update runs. The world owns the one that counts
// (World::renderOptions) and hands it to what reads it: the renderer, the
// texture binds, the frame update.
struct RenderOptions {
    bool textureQualityNearest = false;  // false: bilinear
    int32_t mipmapMode = 2;              // 0 off, 1 nearest level, 2 linear between levels
    bool frustumCulling = true;
    bool alphaTest = true;               // alpha blending on or off
    bool wireframe = false;
    bool physicsDebug = false;
    bool boundingBoxes = false;
    bool showObjectCount = false;
    bool daylightCycle = false;
    bool snailDeform = false;
};

// The start values, for what is drawn before the game hands its own.
inline const RenderOptions startRenderOptions{};
