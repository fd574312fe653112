#pragma once
#include <vector>
#include "drawables/GraficObject.h"
#include "drawables/VertexBlocks.h"

// A lit, textured, shadowed scene mesh; the only kind that casts shadows.
class PhongShaded : public GraficObject {
public:
    void finish(DrawContext& context, ShaderProgram* program) override;
    void render() override;
    void renderDepth(ShaderProgram* program, const Mat4& lightView, const Mat4& lightProjection) override;
    // Only these runs of the mesh's vertices, for a small part of the map.
    void renderDepth(ShaderProgram* program, const Mat4& lightView, const Mat4& lightProjection,
                     const std::vector<VertexRange>& ranges);
    void renderBlur() override;
    int renderBlurCulled() override;
};
