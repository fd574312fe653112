/*
 * Draws one quad over the whole window with the Phong program, the road's texture and the shadow
 * map, so that almost all the work is shading pixels. The constructor uploads the quad once,
 * draw() sets the uniforms and draws it, and the destructor deletes the buffer. All three need the
 * GL context to be current.
 */
#include "PixelFloor.h"
#include <GL/glew.h>
#include <vector>
#include "drawables/GraficObject.h"
#include "drawables/VertexBlocks.h"
#include "game/World.h"
#include "gl/ShaderProgram.h"
#include "gl/ShadowMapTarget.h"

namespace {

constexpr int quadVertices = 6;
// The road's texture repeats about this often across the window in play.
constexpr float uvRepeats = 8.0f;

// Two counter-clockwise triangles in clip space, in the drawables' block
// layout: positions, uvs, normals, colours.
std::vector<float> quadBlocks()
{
    const float corners[quadVertices][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, 1}, {-1, -1}, {1, -1}};
    // The blocks follow one another and are not interleaved: positions start at float 0, uvs at
    // 18, normals at 30 and colours at 48, 72 floats in all.
    std::vector<float> data;
    for (const auto& c : corners)
        data.insert(data.end(), {c[0], c[1], 0.5f});
    // A corner at -1 gets 0 and one at 1 gets 8, whatever the window's shape.
    for (const auto& c : corners)
        data.insert(data.end(), {(c[0] + 1.0f) * uvRepeats / 2.0f, (c[1] + 1.0f) * uvRepeats / 2.0f});
    for (int i = 0; i < quadVertices; ++i)
        data.insert(data.end(), {0.0f, 0.0f, 1.0f});
    for (int i = 0; i < quadVertices; ++i)
        data.insert(data.end(), {1.0f, 1.0f, 1.0f, 1.0f});
    return data;
}

// Clip space to the map's texture space: every pixel reads its own part of the map.
Mat4 clipToMap()
{
    // The scale applies first, then the shift: -1 becomes 0, 1 becomes 1, and the quad's depth of
    // 0.5 becomes 0.75.
    return glm::scale(glm::translate(Mat4(1.0f), Vec3(0.5f)), Vec3(0.5f));
}

}  // namespace

PixelFloor::PixelFloor(World& world_) : world(world_)
{
    const std::vector<float> data = quadBlocks();
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // GL copies the data here, so the vector may go when the constructor ends.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

PixelFloor::~PixelFloor()
{
    glDeleteBuffers(1, &buffer);
}

void PixelFloor::draw()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GraficObject& road = world.drawable(world.trackIndex);
    const GLuint id = world.programs[World::Phong]->getProgramId();
    world.shadowTarget->bindTexture(world.renderOptions);
    {
        // The inner block ends this object's life before the shadow map is unbound below.
        BoundForDraw bound(road.texture.get(), id, world.renderOptions);
        const Mat4 identity(1.0f);
        setUniform(id, "point_light_position", world.lights[0].position);
        setUniform(id, "direct_light_position", world.lights[1].position);
        setUniform(id, "point_light_color", world.lights[0].color);
        setUniform(id, "direct_light_color", world.sunLight->color);
        setUniform(id, "ambient_light_color", world.ambientColor);
        // The corners are already in clip space, so all three matrices stay identity.
        setUniform(id, "perspective", identity);
        setUniform(id, "view", identity);
        setUniform(id, "model", identity);
        setUniform(id, "shadowMapTextureMatrix", clipToMap());
        setUniform(id, "phong_attrib", road.material.phongAttrib);
        setUniform(id, "texture_diff1", 1);
        // A sampler uniform takes the number of a texture unit, not a texture's name.
        setUniform(id, "shadowMap", world.shadowTarget->textureUnit);
        drawVertexBlocks(id, buffer, quadVertices,
                         {{"vertex", VertexBlock::Positions}, {"uvs", VertexBlock::Uvs},
                          {"normal", VertexBlock::Normals}, {"color", VertexBlock::Colors}});
    }
    world.shadowTarget->unbindTexture();
}
