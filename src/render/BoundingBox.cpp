/*
 * Turns a centre and a half side into 24 line endpoints and draws them as a white wireframe cube
 * with the camera's matrices. The points come from a table of corner signs and are flattened into
 * stack arrays that OpenGL reads straight from client memory, without a vertex buffer.
 */
#include "render/BoundingBoxEdges.h"
#include <GL/glew.h>
#include "render/RenderScene.h"
#include "scene/Camera.h"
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

std::array<Vec3, 24> boundingBoxEdgePoints(const Vec3& center, float r)
{
    std::array<Vec3, 24> points;
    // Each sign triple is scaled by r and moved to the centre: with r = 2 around the origin, the
    // first edge runs from (2, 2, 2) to (2, -2, 2).
    for (int i = 0; i < 24; ++i)
        points[i] = center + r * Vec3(edgeSigns[i][0], edgeSigns[i][1], edgeSigns[i][2]);
    return points;
}

void RenderScene::drawBoundingBox(float x, float y, float z, float r)
{
    const std::array<Vec3, 24> points = boundingBoxEdgePoints(Vec3(x, y, z), r);
    GLfloat positions[24 * 3];
    GLfloat colors[24 * 3];
    for (int i = 0; i < 24; ++i) {
        positions[3 * i + 0] = points[i].x;
        positions[3 * i + 1] = points[i].y;
        positions[3 * i + 2] = points[i].z;
        colors[3 * i + 0] = colors[3 * i + 1] = colors[3 * i + 2] = 1.0f;
    }

    const GLuint program = programs[Wireframe]->getProgramId();
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "perspective"), 1, GL_FALSE, glm::value_ptr(camera->projection));
    glUniformMatrix4fv(glGetUniformLocation(program, "view"), 1, GL_FALSE, glm::value_ptr(camera->view));

    const GLint color = glGetAttribLocation(program, "color");
    const GLint vertex = glGetAttribLocation(program, "vertex");
    // A location is -1 when the linked program has no such active attribute; then nothing is
    // drawn.
    if (color >= 0 && vertex >= 0) {
        // The constructor does all the work; without a destructor, buffer 0 stays bound after the
        // block.
        ArrayBufferUnbound unbound;
        glEnableVertexAttribArray(color);
        glEnableVertexAttribArray(vertex);
        glVertexAttribPointer(color, 3, GL_FLOAT, GL_FALSE, 0, colors);
        glVertexAttribPointer(vertex, 3, GL_FLOAT, GL_FALSE, 0, positions);
        // The client arrays are read during this call, so both must still be alive here.
        glDrawArrays(GL_LINES, 0, 24);
        glDisableVertexAttribArray(vertex);
        glDisableVertexAttribArray(color);
    }
    glUseProgram(0);
}
