#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>
#include "Math.h"
#include "drawables/DrawContext.h"
#include "render/GlBulletDebugDraw.h"
#include "render/ShadowMapContent.h"

class GraficObject;
class ShaderProgram;
class ShadowMapTarget;
class MotionBlurTarget;

// What the passes of a frame draw from: the drawables, the shader programs,
// the render targets and what the shadow map was last drawn from, beside
// what every drawable reads. The game's World is one; the passes read
// nothing else of it.
struct RenderScene : DrawContext {
    static constexpr int32_t programCount = 8;
    enum ProgramIndex { Phong, SkyboxProgram, HudProgram, Wireframe, Shadowmap, DrawDepth, DrawColor, MotionBlur };

    void motionBlurPass(double dt);
    void drawBoundingBox(float x, float y, float z, float r);

    int32_t drawableCount = 0;
    std::vector<std::unique_ptr<GraficObject>> drawables;
    std::array<std::unique_ptr<ShaderProgram>, programCount> programs;
    std::unique_ptr<ShadowMapTarget> shadowTarget;
    ShadowMapContent shadowContent;  // what shadowTarget was last drawn from
    std::unique_ptr<MotionBlurTarget> blurTarget;
    Light* sunLight = nullptr;
    float polygonOffsetFactor = 4.7f;
    float polygonOffsetUnits = 4.0f;
    Mat4 viewProjection{1.0f};
    GlBulletDebugDraw debugDraw;
    bool shadowMapLinear = true;   // the sun's shadows are filtered smoothly

protected:
    // Only as a part of the World, which releases these in its own order.
    RenderScene() = default;
    ~RenderScene();
};
