#include "drawables/PhongShaded.h"

// Placeholder until the drawables land.
void PhongShaded::finish(World&, ShaderProgram*) {}
void PhongShaded::render() {}
void PhongShaded::renderDepth(ShaderProgram*, const Mat4&, const Mat4&) {}
void PhongShaded::renderBlur() {}
int PhongShaded::renderBlurCulled() { return 0; }
