/*
 * Draws the sky mesh through the camera's view and projection alone, in the blur pass as in the
 * normal one. Placement from the scene file still enters modelMatrix in finish, but render never
 * sends it.
 */
#include "drawables/Skybox.h"
#include "drawables/VertexBlocks.h"
#include "drawables/DrawContext.h"
#include "gl/ShaderProgram.h"

void Skybox::finish(DrawContext& context_, ShaderProgram* program_)
{
    finishWithVertexBuffer(context_, program_);
}

void Skybox::render()
{
    if (program == nullptr || program->getProgramId() == 0)
        return;
    const GLuint id = program->getProgramId();
    BoundForDraw bound(texture.get(), id, *context->options);
    // No model matrix: the sky mesh is written in world coordinates.
    setUniform(id, "perspective", context->camera->projection);
    setUniform(id, "view", context->camera->view);
    // Spreads skyLight over all four components, w included: 0.5 sends (0.5, 0.5, 0.5, 0.5).
    setUniform(id, "light", Vec4(skyLight));
    setUniform(id, "texture_diff1", 1);
    setUniform(id, "textured", texture ? 1 : 0);
    // Sent as a uniform, so a change shows at the next draw without an upload.
    setUniform(id, "color", material.color);
    drawVertexBlocks(id, vertexBuffer, drawCount, {{"vertex", VertexBlock::Positions}, {"uvs", VertexBlock::Uvs}});
}

void Skybox::renderDepth(ShaderProgram*, const Mat4&, const Mat4&)
{
    // The sky casts no shadow.
}

void Skybox::renderBlur()
{
    render();
}

int Skybox::renderBlurCulled()
{
    renderBlur();
    return 1;
}

int Skybox::renderCulled()
{
    render();  // the sky surrounds everything: never culled
    return 1;
}
