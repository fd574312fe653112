#pragma once
#include "drawables/GraficObject.h"

// A flat piece of the speed and turbo gauge, placed in screen space by its model matrix.
class Hud : public GraficObject {
public:
    void finish(DrawContext& context, ShaderProgram* program) override;
    void render() override;
    void renderDepth(ShaderProgram* program, const Mat4& lightView, const Mat4& lightProjection) override;
    void renderBlur() override;
    bool castsShadow() const override { return false; }
    int renderBlurCulled() override;
    int renderCulled() override;
};
