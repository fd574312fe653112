/*
 * Draws a mesh lit by two lights with a shadow map lookup, and writes the same mesh into a depth
 * map from a light's point of view. Both paths feed from the one vertex buffer made in finish; the
 * depth path sends positions alone. The blur variants reuse the normal drawing through virtual
 * calls, so an override of render takes effect there too.
 */
#include "drawables/PhongShaded.h"
#include "drawables/VertexBlocks.h"
#include "drawables/DrawContext.h"
#include "gl/ShaderProgram.h"

namespace {

// Clip coordinates -1..1 to texture coordinates 0..1.
Mat4 biasMatrix()
{
    // Halves, then shifts by 0.5: -1 becomes 0, 0 becomes 0.5 and 1 stays 1.
    return glm::scale(glm::translate(Mat4(1.0f), Vec3(0.5f)), Vec3(0.5f));
}

}  // namespace

void PhongShaded::finish(DrawContext& context_, ShaderProgram* program_)
{
    finishWithVertexBuffer(context_, program_);
}

void PhongShaded::render()
{
    // A program that failed to build draws nothing (and raises no GL error).
    if (program == nullptr || program->getProgramId() == 0)
        return;
    // sunIndex starts as -1 in DrawContext, so it must name a real light before the first draw,
    // and lights must hold at least two entries.
    const Light& sun = context->lights[context->sunIndex];
    // Read first: a throw then leaves nothing bound behind.
    const Mat4& sunView = sun.getLightMatrix();
    const Mat4& sunProjection = sun.getLightProjectionMatrix();
    const GLuint id = program->getProgramId();

    BoundForDraw bound(texture.get(), id, *context->options);
    // The lamp is always light 0 and the sun's position that of light 1;
    // only the sun's colour and shadow follow sunIndex.
    setUniform(id, "point_light_position", context->lights[0].position);
    setUniform(id, "direct_light_position", context->lights[1].position);
    setUniform(id, "point_light_color", context->lights[0].color);
    setUniform(id, "direct_light_color", sun.color);
    setUniform(id, "ambient_light_color", context->ambientColor);
    setUniform(id, "perspective", context->camera->projection);
    setUniform(id, "view", context->camera->view);
    setUniform(id, "model", modelMatrix);
    // Read right to left: world into the sun's view, then its clip space, then 0..1 for the
    // lookup.
    setUniform(id, "shadowMapTextureMatrix", biasMatrix() * sunProjection * sunView);
    setUniform(id, "phong_attrib", material.phongAttrib);
    setUniform(id, "texture_diff1", 1);
    setUniform(id, "textured", texture ? 1 : 0);
    setUniform(id, "shadowMap", 2);
    drawVertexBlocks(id, vertexBuffer, drawCount,
                     {{"vertex", VertexBlock::Positions}, {"uvs", VertexBlock::Uvs},
                      {"normal", VertexBlock::Normals}, {"color", VertexBlock::Colors}});
}

void PhongShaded::renderDepth(ShaderProgram* depthProgram, const Mat4& lightView, const Mat4& lightProjection)
{
    // One range spanning the whole buffer, so both overloads share the same drawing code.
    renderDepth(depthProgram, lightView, lightProjection, {VertexRange{0, drawCount}});
}

void PhongShaded::renderDepth(ShaderProgram* depthProgram, const Mat4& lightView, const Mat4& lightProjection,
                              const std::vector<VertexRange>& ranges)
{
    if (depthProgram == nullptr || depthProgram->getProgramId() == 0)
        return;
    const GLuint id = depthProgram->getProgramId();
    glUseProgram(id);
    setUniform(id, "perspective", lightProjection);
    setUniform(id, "view", lightView);
    setUniform(id, "model", modelMatrix);
    drawVertexBlocks(id, vertexBuffer, drawCount, {{"vertex", VertexBlock::Positions}}, ranges);
    glUseProgram(0);
}

void PhongShaded::renderBlur()
{
    render();
}

int PhongShaded::renderBlurCulled()
{
    return renderCulled();
}
