/*
 * Draws a translucent copy of the player's mesh in two passes: the first writes depth only, the
 * second blends colour onto the surface that won. After finish has loaded the mesh, place
 * overwrites the model matrix with a pose.
 */
#include "drawables/Ghost.h"
#include "replay/LapRecord.h"

Ghost::Ghost(const GraficObject& player, const Vec4& tint) : tint(tint)
{
    name = player.name;
    materialName = player.materialName;
    size = Vec3(1.0f);
}

void Ghost::finish(DrawContext& context_, ShaderProgram* program_)
{
    program = program_;
    GraficObject::finish(context_, program_);
    // Must precede the upload, which copies material.color into the vertices.
    material.color *= tint;
    glGenBuffers(1, &vertexBuffer);
    uploadVertexData(vertexBuffer);
    freeUploadedAttributes();
}

void Ghost::render()
{
    const GLboolean blendWasOn = glIsEnabled(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    PhongShaded::render();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    glEnable(GL_BLEND);
    // With opacity 0.45 a pixel becomes 0.45 ghost plus 0.55 scene.
    glBlendColor(0.0f, 0.0f, 0.0f, opacity);
    glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    // The second pass repeats the depths of the first, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    PhongShaded::render();
    glDepthFunc(GL_LESS);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!blendWasOn)
        glDisable(GL_BLEND);
}

void Ghost::renderDepth(ShaderProgram*, const Mat4&, const Mat4&)
{
    // A ghost casts no shadow.
}

void Ghost::place(const GhostPose& pose)
{
    modelMatrix = glm::translate(Mat4(1.0f), pose.position) * glm::mat4_cast(pose.orientation);
}
