/*
 * Owns a depth texture and the framebuffer that fills it, for shadow lookups that compare depths.
 * Binding the framebuffer also changes the viewport, the draw and read buffers and face culling,
 * and unbinding sets them for the window again, so the two calls must enclose the whole shadow
 * pass. The texture pair leaves its unit active, which the unbind relies on.
 */
#include "gl/ShadowMapTarget.h"
#include <iostream>

ShadowMapTarget::ShadowMapTarget(float scale_) : scale(scale_)
{
    glGenTextures(1, &texture);
    bindTexture();
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
    // Lookups outside the sun's view compare against the far plane: lit.
    const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A lookup yields the result of a comparison, not the depth: with 0.5 stored, a reference of
    // 0.4 passes and counts as lit, one of 0.6 fails.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32, mapWidth(), mapHeight(), 0, GL_DEPTH_COMPONENT, GL_BYTE,
                 nullptr);

    glGenFramebuffers(1, &framebuffer);
    bindFramebuffer();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    checkFramebufferComplete();
    unbindTexture();
    unbindFramebuffer();
}

ShadowMapTarget::~ShadowMapTarget()
{
    if (framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    if (texture != 0)
        glDeleteTextures(1, &texture);
}

void ShadowMapTarget::bindFramebuffer()
{
    // Returning here also protects the saved viewport: a second pass through would overwrite it
    // with the map's own.
    if (framebufferBound) {
        std::cout << "Bind: Shadowmap FBO schon gebunden." << std::endl;
        return;
    }
    glGetIntegerv(GL_VIEWPORT, screenViewport);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // There is no colour attachment, so colour drawing and reading are switched off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glViewport(0, 0, mapWidth(), mapHeight());
    // Both faces of every triangle cast shadow.
    glDisable(GL_CULL_FACE);
    framebufferBound = true;
}

void ShadowMapTarget::unbindFramebuffer()
{
    if (!framebufferBound) {
        std::cout << "Unbind: Shadowmap FBO nicht gebunden." << std::endl;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Must follow the switch to framebuffer 0, since GL_BACK names a buffer of the window and not
    // of a framebuffer object.
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glViewport(screenViewport[0], screenViewport[1], screenViewport[2], screenViewport[3]);
    // Culling is turned on whatever its state was before the bind.
    glEnable(GL_CULL_FACE);
    framebufferBound = false;
}

void ShadowMapTarget::bindTexture(const RenderOptions& options)
{
    if (textureBound) {
        std::cout << "Bind: Shadowmap Texture schon gebunden." << std::endl;
        return;
    }
    glActiveTexture(GL_TEXTURE0 + textureUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Set again at every bind, so a changed option shows from the next bind on.
    const GLint filter = options.textureQualityNearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    textureBound = true;
}

void ShadowMapTarget::unbindTexture()
{
    if (!textureBound) {
        std::cout << "Unbind: Shadowmap Texture nicht gebunden." << std::endl;
        return;
    }
    // On whatever unit is active: the unit is not selected again.
    glBindTexture(GL_TEXTURE_2D, 0);
    textureBound = false;
}
