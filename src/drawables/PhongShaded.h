#pragma once
#include "drawables/GraficObject.h"

// A lit, textured, shadowed scene mesh; the only kind that casts shadows.
class PhongShaded : public GraficObject {
public:
    void finish(World& world, ShaderProgram* program) override;
    void render() override;
    void renderDepth(ShaderProgram* program, const Mat4& lightView, const Mat4& lightProjection) override;
    void renderBlur() override;
    int renderBlurCulled() override;
};
