#include "drawables/Text.h"

// Placeholder until the drawables land.
Text::Text(float x, float y, const std::string& name_, const std::string& text_) : text(text_)
{
    name = name_;
    position = Vec3(x, y, 0.0f);
}
Text::~Text() = default;
void Text::finish(World&, ShaderProgram*) {}
void Text::render() {}
void Text::renderDepth(ShaderProgram*, const Mat4&, const Mat4&) {}
void Text::renderBlur() {}
int Text::renderBlurCulled() { return 0; }
int Text::renderCulled() { return 1; }
