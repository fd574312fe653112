/*
 * Draws triangles from a buffer that holds each kind of vertex data as one contiguous block
 * instead of interleaving it, so where a block starts depends on the total vertex count. A
 * BoundForDraw has to be alive around the uniform setters and the draw, because glUniform and
 * glDrawArrays work on the program in use; the program argument here serves only the lookups by
 * name.
 */
#include "drawables/VertexBlocks.h"
#include "gl/Texture.h"
#include <cstdint>

namespace {

struct BlockLayout {
    GLint components;
    std::uintptr_t bytesPerVertexBefore;  // the block starts at this many bytes times n
};

// Positions (3 floats), uvs (2), normals (3), colours (4), one block after another.
constexpr BlockLayout layouts[] = {{3, 0}, {2, 12}, {3, 20}, {4, 32}};

}  // namespace

void drawVertexBlocks(GLuint program, GLuint buffer, GLsizei n, std::initializer_list<BlockAttribute> attributes)
{
    drawVertexBlocks(program, buffer, n, attributes, {VertexRange{0, n}});
}

void drawVertexBlocks(GLuint program, GLuint buffer, GLsizei n, std::initializer_list<BlockAttribute> attributes,
                      const std::vector<VertexRange>& ranges)
{
    GLint locations[4] = {-1, -1, -1, -1};  // by block: each block feeds one attribute
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (const BlockAttribute& attribute : attributes) {
        const int block = static_cast<int>(attribute.block);
        const GLint location = glGetAttribLocation(program, attribute.name);
        locations[block] = location;
        if (location < 0)
            continue;
        const BlockLayout& layout = layouts[block];
        // n has to be the count the buffer was laid out for, even when only some ranges are drawn.
        // With n = 36 the uvs start at byte 432, the normals at 720 and the colours at 1152.
        const std::uintptr_t offset = layout.bytesPerVertexBefore * static_cast<std::uintptr_t>(n);
        glEnableVertexAttribArray(location);
        // Stride 0 means tightly packed floats. The call records the buffer bound to
        // GL_ARRAY_BUFFER at this moment, so the bind above has to come first.
        glVertexAttribPointer(location, layout.components, GL_FLOAT, GL_FALSE, 0,
                              reinterpret_cast<const void*>(offset));
    }
    for (const VertexRange& range : ranges)
        glDrawArrays(GL_TRIANGLES, range.first, range.count);
    for (GLint location : locations)
        if (location >= 0)
            glDisableVertexAttribArray(location);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void setUniform(GLuint program, const char* name, const Mat4& value)
{
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(value));
}

void setUniform(GLuint program, const char* name, const Vec4& value)
{
    glUniform4fv(glGetUniformLocation(program, name), 1, glm::value_ptr(value));
}

void setUniform(GLuint program, const char* name, const Vec3& value)
{
    glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(value));
}

void setUniform(GLuint program, const char* name, float value)
{
    glUniform1f(glGetUniformLocation(program, name), value);
}

void setUniform(GLuint program, const char* name, int value)
{
    glUniform1i(glGetUniformLocation(program, name), value);
}

BoundForDraw::BoundForDraw(Texture* texture_, GLuint program, const RenderOptions& options) : texture(texture_)
{
    if (texture)
        texture->bind(options);
    glUseProgram(program);
}

BoundForDraw::~BoundForDraw()
{
    glUseProgram(0);
    if (texture)
        texture->unbind();
}
