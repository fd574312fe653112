#include "drawables/Hud.h"
#include "drawables/HudDraw.h"
#include "drawables/VertexBlocks.h"
#include "drawables/DrawContext.h"
#include "gl/ShaderProgram.h"
#include "window/ScreenLayout.h"

void setHudUniforms(const GraficObject& piece, GLuint program)
{
    // No camera: the model matrix alone places the piece on the screen.
    setUniform(program, "model", piece.modelMatrix);
    setUniform(program, "aspect_ratio", piece.context->aspect);
    setUniform(program, "screenLayout", hudLayout(piece.screenAnchor, piece.context->aspect));
    setUniform(program, "texture_diff1", 1);
    setUniform(program, "textured", piece.texture ? 1 : 0);
    setUniform(program, "phong_attrib", piece.material.phongAttrib);
}

void Hud::finish(DrawContext& context_, ShaderProgram* program_)
{
    finishWithVertexBuffer(context_, program_);
}

void Hud::render()
{
    if (program == nullptr || program->getProgramId() == 0)
        return;
    const GLuint id = program->getProgramId();
    BoundForDraw bound(texture.get(), id, *context->options);
    setHudUniforms(*this, id);
    drawVertexBlocks(id, vertexBuffer, drawCount,
                     {{"vertex", VertexBlock::Positions}, {"uvs", VertexBlock::Uvs}, {"color", VertexBlock::Colors}});
}

void Hud::renderDepth(ShaderProgram*, const Mat4&, const Mat4&)
{
    // Screen-space pieces cast no shadow.
}

void Hud::renderBlur()
{
    // The HUD stays sharp: it is drawn after the blur pass.
}

int Hud::renderBlurCulled()
{
    return 0;
}

int Hud::renderCulled()
{
    render();  // always on screen
    return 1;
}
