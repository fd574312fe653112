#pragma once
#include <GL/glew.h>
#include <initializer_list>
#include <vector>
#include "Math.h"

class Texture;
struct RenderOptions;

// The four blocks of a drawable's vertex buffer, in buffer order.
enum class VertexBlock { Positions, Uvs, Normals, Colors };

struct BlockAttribute {
    const char* name;   // attribute name in the shader
    VertexBlock block;
};

// A run of a drawable's vertices: [first, first + count).
struct VertexRange {
    GLint first;
    GLsizei count;
};

// Draws n vertices as triangles from buffer, feeding each named attribute of
// program from its block. Attributes the program lacks are skipped. Leaves no
// buffer bound and no attribute array enabled.
void drawVertexBlocks(GLuint program, GLuint buffer, GLsizei n, std::initializer_list<BlockAttribute> attributes);
// The same for only the given ranges of those n vertices.
void drawVertexBlocks(GLuint program, GLuint buffer, GLsizei n, std::initializer_list<BlockAttribute> attributes,
                      const std::vector<VertexRange>& ranges);

// Uniform setters by name; a name the program lacks is ignored by GL.
void setUniform(GLuint program, const char* name, const Mat4& value);
void setUniform(GLuint program, const char* name, const Vec4& value);
void setUniform(GLuint program, const char* name, const Vec3& value);
void setUniform(GLuint program, const char* name, float value);
void setUniform(GLuint program, const char* name, int value);

// Keeps a drawable's texture (when it has one) and its program bound for one
// draw: texture first (filtered as options say), then the program; released
// in the opposite order.
class BoundForDraw {
public:
    BoundForDraw(Texture* texture, GLuint program, const RenderOptions& options);
    ~BoundForDraw();
    BoundForDraw(const BoundForDraw&) = delete;
    BoundForDraw& operator=(const BoundForDraw&) = delete;

private:
    Texture* texture;
};
