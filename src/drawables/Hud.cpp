#include "drawables/Hud.h"

// Placeholder until the drawables land.
void Hud::finish(World&, ShaderProgram*) {}
void Hud::render() {}
void Hud::renderDepth(ShaderProgram*, const Mat4&, const Mat4&) {}
void Hud::renderBlur() {}
int Hud::renderBlurCulled() { return 0; }
int Hud::renderCulled() { return 1; }
