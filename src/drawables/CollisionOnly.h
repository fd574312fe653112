#pragma once
#include "drawables/GraficObject.h"

// A mesh the snail bumps into but nobody sees: invisible walls that keep it
// from climbing a guard rail or riding up a rock. Read like every object,
// handed to the physics, never drawn and casting no shadow.
class CollisionOnly : public GraficObject {
public:
    void render() override {}
    void renderDepth(ShaderProgram*, const Mat4&, const Mat4&) override {}
    void renderBlur() override {}
    int renderBlurCulled() override { return 0; }
    int renderCulled() override { return 0; }
};
