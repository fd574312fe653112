#pragma once
#include <array>
#include <memory>
#include <string>
#include "drawables/GlyphBuffers.h"
#include "drawables/GraficObject.h"

// One line of bitmap-font text on the HUD: the "char" mesh drawn once per byte,
// each glyph from its own buffer whose uvs address that cell of a 16 x 16 font.
class Text : public GraficObject {
public:
    static constexpr float glyphAdvance = 0.14f;
    // Every text is drawn at this scale of the "char" mesh.
    static constexpr float drawnSize = 0.6f;
    // The mesh and material every text draws.
    static constexpr const char* sharedMesh = "char";

    Text(float x, float y, const std::string& name, const std::string& text);
    ~Text() override;

    void finish(DrawContext& context, ShaderProgram* program) override;
    std::string materialPath() const override { return "Materials/" + std::string(sharedMesh) + ".material"; }
    void render() override;
    void renderDepth(ShaderProgram* program, const Mat4& lightView, const Mat4& lightProjection) override;
    void renderBlur() override;
    bool castsShadow() const override { return false; }
    int renderBlurCulled() override;
    int renderCulled() override;

    void setText(float x, float y, const std::string& text);
    void makeCharBuffers();

    std::string text;
    std::array<GLuint, 256> charBuffers{};  // all 0 until finish
    bool hasCharBuffers = false;
    // The owner of charBuffers once they are shared with the world's other
    // texts; empty while this text owns them alone.
    std::shared_ptr<GlyphBuffers> glyphs;
};
