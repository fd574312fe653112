#include "drawables/Skybox.h"

// Placeholder until the drawables land.
void Skybox::finish(World&, ShaderProgram*) {}
void Skybox::render() {}
void Skybox::renderDepth(ShaderProgram*, const Mat4&, const Mat4&) {}
void Skybox::renderBlur() {}
int Skybox::renderBlurCulled() { return 0; }
int Skybox::renderCulled() { return 1; }
