#include "drawables/Text.h"
#include <iostream>
#include "drawables/HudDraw.h"
#include "drawables/VertexBlocks.h"
#include "drawables/DrawContext.h"
#include "gl/ShaderProgram.h"

namespace {

// The font is a 16 x 16 grid of glyphs: code k sits in row k / 16, column k % 16,
// rows running down the texture.
constexpr int glyphsPerRow = 16;
constexpr float glyphCell = 1.0f / glyphsPerRow;

}  // namespace

Text::Text(float x, float y, const std::string& name_, const std::string& text_) : text(text_)
{
    name = name_;
    position = Vec3(x, y, 0.0f);
}

Text::~Text()
{
    if (hasCharBuffers && !glyphs)
        glDeleteBuffers(static_cast<GLsizei>(charBuffers.size()), charBuffers.data());
}

void Text::finish(DrawContext& context_, ShaderProgram* program_)
{
    std::cout << "finish build: " << name << std::endl;
    program = program_;
    rotation = Vec3(0.0f);
    size = Vec3(drawnSize);
    // Every text draws the shared "char" mesh and material.
    const std::string ownName = name;
    name = sharedMesh;
    materialName = sharedMesh;
    try {
        GraficObject::finish(context_, program_);
    } catch (...) {
        name = ownName;
        throw;
    }
    name = ownName;
    // Every text draws the same mesh and material, so the first text's glyph
    // buffers serve them all; each still says it made them, as it always did.
    if (const std::shared_ptr<GlyphBuffers> shared = context_.glyphBuffers.lock()) {
        std::cout << "make char vbo: " << name << std::endl;
        glyphs = shared;
        charBuffers = shared->ids;
        hasCharBuffers = true;
        drawCount = 3 * faceCount;  // as making them would have set it
        freeUploadedAttributes();
        std::cout << "make char vbos DONE: " << name << std::endl;
        return;
    }
    makeCharBuffers();
    glyphs = std::make_shared<GlyphBuffers>(charBuffers);
    context_.glyphBuffers = glyphs;
}

void Text::makeCharBuffers()
{
    std::cout << "make char vbo: " << name << std::endl;
    glGenBuffers(static_cast<GLsizei>(charBuffers.size()), charBuffers.data());
    hasCharBuffers = true;
    // The mesh's own uvs address glyph 0; every other glyph is that cell moved
    // right by its column and down by its row.
    const std::vector<Vec2> glyphZeroUvs = uvs;
    for (int code = 0; code < static_cast<int>(charBuffers.size()); ++code) {
        const Vec2 shift(glyphCell * (code % glyphsPerRow), -glyphCell * (code / glyphsPerRow));
        for (size_t i = 0; i < uvs.size(); ++i)
            uvs[i] = glyphZeroUvs[i] + shift;
        uploadVertexData(charBuffers[code]);
    }
    freeUploadedAttributes();
    std::cout << "make char vbos DONE: " << name << std::endl;
}

void Text::render()
{
    if (program != nullptr && program->getProgramId() != 0 && hasCharBuffers) {
        const GLuint id = program->getProgramId();
        BoundForDraw bound(texture.get(), id, *context->options);
        setHudUniforms(*this, id);
        for (unsigned char code : text) {
            drawVertexBlocks(id, charBuffers[code], drawCount,
                             {{"vertex", VertexBlock::Positions}, {"uvs", VertexBlock::Uvs},
                              {"color", VertexBlock::Colors}});
            // Every glyph advances the same step along the line's own x axis.
            modelMatrix = glm::translate(modelMatrix, Vec3(glyphAdvance, 0.0f, 0.0f));
            setUniform(id, "model", modelMatrix);
        }
    }
    rebuildModelMatrix();  // drop the per-glyph steps
}

void Text::setText(float x, float y, const std::string& text_)
{
    text = text_;
    position = Vec3(x, y, 0.0f);
    rebuildModelMatrix();
}

void Text::renderDepth(ShaderProgram*, const Mat4&, const Mat4&)
{
    // Texts cast no shadow.
}

void Text::renderBlur()
{
    // Texts stay sharp: they are drawn after the blur pass.
}

int Text::renderBlurCulled()
{
    return 0;
}

int Text::renderCulled()
{
    render();
    return 1;
}
