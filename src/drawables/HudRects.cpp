/*
 * Builds one batch of triangles in client memory from all the rectangles and draws it with a
 * single call, so a later rectangle blends over an earlier one. The corners go in at z = 0 with an
 * identity model matrix, which leaves placing them to layout and aspect. An empty list or a
 * program id of 0 leaves GL untouched.
 */
#include "drawables/HudRects.h"
#include <GL/glew.h>
#include "drawables/VertexBlocks.h"
#include "gl/ShaderProgram.h"

void drawHudRects(const ShaderProgram& hud, const std::vector<HudRect>& rects, const Mat4& layout, float aspect)
{
    const GLuint program = hud.getProgramId();
    if (program == 0 || rects.empty())
        return;
    // Two triangles per rectangle, each corner with the rectangle's colour.
    std::vector<GLfloat> positions, colours, uvs;
    for (const HudRect& r : rects) {
        // Counter-clockwise while low is left of and below high; swapping one axis reverses the
        // winding, which matters with face culling on.
        const Vec2 corners[6] = {r.low, {r.high.x, r.low.y}, r.high, r.low, r.high, {r.low.x, r.high.y}};
        for (const Vec2& c : corners) {
            positions.insert(positions.end(), {c.x, c.y, 0.0f});
            colours.insert(colours.end(), {r.colour.r, r.colour.g, r.colour.b, r.colour.a});
            uvs.insert(uvs.end(), {0.0f, 0.0f});
        }
    }
    glUseProgram(program);
    setUniform(program, "model", Mat4(1.0f));
    setUniform(program, "screenLayout", layout);
    setUniform(program, "aspect_ratio", aspect);
    setUniform(program, "textured", 0);
    const GLint vertex = glGetAttribLocation(program, "vertex");
    const GLint colour = glGetAttribLocation(program, "color");
    const GLint uv = glGetAttribLocation(program, "uvs");
    // A location is -1 when the program has no such active attribute; uvs may be missing, position
    // and colour may not.
    if (vertex >= 0 && colour >= 0) {
        // Client arrays must not read from a buffer left bound by someone else.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(vertex);
        glEnableVertexAttribArray(colour);
        glVertexAttribPointer(vertex, 3, GL_FLOAT, GL_FALSE, 0, positions.data());
        glVertexAttribPointer(colour, 4, GL_FLOAT, GL_FALSE, 0, colours.data());
        if (uv >= 0) {
            glEnableVertexAttribArray(uv);
            glVertexAttribPointer(uv, 2, GL_FLOAT, GL_FALSE, 0, uvs.data());
        }
        // Three floats per vertex: two rectangles give 36 floats, so 12 vertices.
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(positions.size() / 3));
        if (uv >= 0)
            glDisableVertexAttribArray(uv);
        glDisableVertexAttribArray(colour);
        glDisableVertexAttribArray(vertex);
    }
    glUseProgram(0);
}
