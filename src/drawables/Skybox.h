#pragma once
#include "drawables/GraficObject.h"

// The sky mesh in world coordinates, dimmed by skyLight; never culled.
class Skybox : public GraficObject {
public:
    void finish(DrawContext& context, ShaderProgram* program) override;
    void render() override;
    void renderDepth(ShaderProgram* program, const Mat4& lightView, const Mat4& lightProjection) override;
    void renderBlur() override;
    bool castsShadow() const override { return false; }
    int renderBlurCulled() override;
    int renderCulled() override;

    float skyLight = 1.0f;
};
