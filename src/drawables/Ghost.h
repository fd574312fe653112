#pragma once
#include "drawables/PhongShaded.h"

struct GhostPose;

// The snail of the record lap: the player's mesh, pale and see-through. It
// lives outside the world's drawable list, so it casts no shadow and is no
// part of the physics world; nothing it does can touch the player.
class Ghost : public PhongShaded {
public:
    static constexpr float opacity = 0.45f;
    // A cool tint tells the own record's ghost from the player at a glance, a
    // warm one the world record's from both, a green one a lap the player
    // brought (a file, the board) from all three.
    static constexpr Vec4 ownTint{0.65f, 0.85f, 1.0f, 1.0f};
    static constexpr Vec4 worldTint{1.0f, 0.72f, 0.35f, 1.0f};
    static constexpr Vec4 chosenTint{0.6f, 1.0f, 0.5f, 1.0f};

    // Takes the player's mesh and material names; finish loads them.
    explicit Ghost(const GraficObject& player, const Vec4& tint = ownTint);

    void finish(DrawContext& context, ShaderProgram* program) override;
    // Only the ghost's nearest surface is tinted, so the shell does not show
    // through its own body: depth first, then the colour blended over the scene.
    void render() override;
    void renderDepth(ShaderProgram* program, const Mat4& lightView, const Mat4& lightProjection) override;

    void place(const GhostPose& pose);

private:
    Vec4 tint;
};
