#pragma once
#include "drawables/PhongShaded.h"

struct GhostPose;

// The snail of the record lap: the player's mesh, pale and see-through. It
// lives outside the world's drawable list, so it casts no shadow and is no
// part of the physics world; nothing it does can touch the player.
class Ghost : public PhongShaded {
public:
    static constexpr float opacity = 0.45f;

    // Takes the player's mesh and material names; finish loads them.
    explicit Ghost(const GraficObject& player);

    void finish(DrawContext& context, ShaderProgram* program) override;
    // Only the ghost's nearest surface is tinted, so the shell does not show
    // through its own body: depth first, then the colour blended over the scene.
    void render() override;
    void renderDepth(ShaderProgram* program, const Mat4& lightView, const Mat4& lightProjection) override;

    void place(const GhostPose& pose);
};
