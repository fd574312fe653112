#include <GL/glew.h>
#include "game/World.h"
#include "gl/ShaderProgram.h"

namespace {

// The 12 edges of a cube as corner sign pairs: the face at +x, the face at -x,
// then the four edges along x.
const float edgeSigns[24][3] = {
    {+1, +1, +1}, {+1, -1, +1}, {+1, -1, +1}, {+1, -1, -1}, {+1, -1, -1}, {+1, +1, -1}, {+1, +1, -1}, {+1, +1, +1},
    {-1, +1, +1}, {-1, -1, +1}, {-1, -1, +1}, {-1, -1, -1}, {-1, -1, -1}, {-1, +1, -1}, {-1, +1, -1}, {-1, +1, +1},
    {-1, +1, +1}, {+1, +1, +1}, {-1, -1, +1}, {+1, -1, +1}, {-1, -1, -1}, {+1, -1, -1}, {-1, +1, -1}, {+1, +1, -1},
};

// Client arrays must not read from a buffer left bound by someone else.
struct ArrayBufferUnbound {
    ArrayBufferUnbound() { glBindBuffer(GL_ARRAY_BUFFER, 0); }
};

}  // namespace

void World::drawBoundingBox(float x, float y, float z, float r)
{
    GLfloat positions[24 * 3];
    GLfloat colors[24 * 3];
    for (int i = 0; i < 24; ++i) {
        positions[3 * i + 0] = x + edgeSigns[i][0] * r;
        positions[3 * i + 1] = y + edgeSigns[i][1] * r;
        positions[3 * i + 2] = z + edgeSigns[i][2] * r;
        colors[3 * i + 0] = colors[3 * i + 1] = colors[3 * i + 2] = 1.0f;
    }

    const GLuint program = programs[Wireframe]->getProgramId();
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "perspective"), 1, GL_FALSE, glm::value_ptr(camera->projection));
    glUniformMatrix4fv(glGetUniformLocation(program, "view"), 1, GL_FALSE, glm::value_ptr(camera->view));

    const GLint color = glGetAttribLocation(program, "color");
    const GLint vertex = glGetAttribLocation(program, "vertex");
    if (color >= 0 && vertex >= 0) {
        ArrayBufferUnbound unbound;
        glEnableVertexAttribArray(color);
        glEnableVertexAttribArray(vertex);
        glVertexAttribPointer(color, 3, GL_FLOAT, GL_FALSE, 0, colors);
        glVertexAttribPointer(vertex, 3, GL_FLOAT, GL_FALSE, 0, positions);
        glDrawArrays(GL_LINES, 0, 24);
        glDisableVertexAttribArray(vertex);
        glDisableVertexAttribArray(color);
    }
    glUseProgram(0);
}
