#include <GL/glew.h>
#include "render/RenderScene.h"
#include "gl/MotionBlurTarget.h"
#include "gl/ShaderProgram.h"

namespace {

// One screen-filling quad, two counter-clockwise triangles.
const GLfloat quadPositions[6 * 3] = {
    1, 1, -1, -1, 1, -1, -1, -1, -1, 1, 1, -1, -1, -1, -1, 1, -1, -1,
};
const GLfloat quadUvs[6 * 2] = {
    1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,
};
const GLint blurSamples = 10;

}  // namespace

void RenderScene::motionBlurPass(double dt)
{
    const GLuint program = programs[MotionBlur]->getProgramId();
    glUseProgram(program);
    blurTarget->bindColorTexture();
    blurTarget->bindDepthTexture();

    glUniform1i(glGetUniformLocation(program, "depthTexture"), blurTarget->depthUnit);
    glUniform1i(glGetUniformLocation(program, "colorTexture"), blurTarget->colorUnit);
    const GLfloat timeDiff[2] = {static_cast<GLfloat>(dt), static_cast<GLfloat>(dt)};
    glUniform2fv(glGetUniformLocation(program, "timeDiff"), 1, timeDiff);
    // Reconstructs world positions from this frame's depth; the previous
    // view-projection then tells how far each moved on screen.
    const Mat4 inverseViewProj = glm::inverse(camera->view) * glm::inverse(camera->projection);
    glUniformMatrix4fv(glGetUniformLocation(program, "inverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverseViewProj));
    glUniformMatrix4fv(glGetUniformLocation(program, "previousViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(glGetUniformLocation(program, "samples"), blurSamples);

    // The quad covers the window and is opaque, and the frame clears the depth
    // right after it: testing, writing and blending would only cost time.
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);

    const GLint vertex = glGetAttribLocation(program, "vertex");
    const GLint uvs = glGetAttribLocation(program, "uvs");
    // A program that failed to build has no attributes; it draws nothing.
    if (vertex >= 0 && uvs >= 0) {
        glEnableVertexAttribArray(vertex);
        glEnableVertexAttribArray(uvs);
        glVertexAttribPointer(vertex, 3, GL_FLOAT, GL_FALSE, 0, quadPositions);
        glVertexAttribPointer(uvs, 2, GL_FLOAT, GL_FALSE, 0, quadUvs);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glDisableVertexAttribArray(vertex);
        glDisableVertexAttribArray(uvs);
    }

    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    if (blend)
        glEnable(GL_BLEND);
    blurTarget->unbindColorTexture();
    blurTarget->unbindDepthTexture();
    glUseProgram(0);
}
