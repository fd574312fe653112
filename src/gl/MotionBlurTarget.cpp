/*
 * Owns a framebuffer with a colour and a depth texture that a scene is drawn into and a later pass
 * samples. The constructor needs a current GL context; it makes the names, reserves storage and
 * attaches both textures. Each bind and unbind pair keeps a flag, and a call out of turn prints a
 * line and leaves GL alone. The flags record this object's own calls, not GL's state, so binding
 * by other means goes unnoticed. resize replaces the storage without touching the flags.
 */
#include "gl/MotionBlurTarget.h"
#include <iostream>
#include "gl/ShadowMapTarget.h"

MotionBlurTarget::MotionBlurTarget()
{
    // The attachments below go to whichever framebuffer is bound, so it is bound before the
    // textures are set up.
    glGenFramebuffers(1, &framebuffer);
    bindFramebuffer();
    glGenTextures(1, &colorTexture);
    glGenTextures(1, &depthTexture);

    // Plain depth values for the blur pass: no compare mode.
    bindDepthTexture();
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The null pointer reserves storage without sending pixels; drawing into the framebuffer fills
    // it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32, width, height, 0, GL_DEPTH_COMPONENT, GL_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    unbindDepthTexture();

    bindColorTexture();
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    unbindColorTexture();

    // Checks the bound framebuffer, so it has to come after both attachments and before the
    // unbind.
    checkFramebufferComplete();
    unbindFramebuffer();
}

MotionBlurTarget::~MotionBlurTarget()
{
    if (framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    if (colorTexture != 0)
        glDeleteTextures(1, &colorTexture);
    if (depthTexture != 0)
        glDeleteTextures(1, &depthTexture);
}

void MotionBlurTarget::resize(int newWidth, int newHeight)
{
    // A window without area, such as a minimised one, keeps the old images, and an unchanged size
    // costs no GL call.
    if (newWidth <= 0 || newHeight <= 0 || (newWidth == width && newHeight == height))
        return;
    width = newWidth;
    height = newHeight;
    // New images on the same texture names keep the framebuffer's attachments.
    GLint previous = 0;
    // Binds directly instead of through bindDepthTexture, which would return early if its flag
    // were set and would switch the active unit. The active unit's own texture is put back
    // afterwards, so a resize between other draws goes unseen.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32, width, height, 0, GL_DEPTH_COMPONENT, GL_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, previous);

    // The same care for the framebuffer: the check needs ours bound, while the caller may have
    // another one in use.
    GLint previousFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    checkFramebufferComplete();
    glBindFramebuffer(GL_FRAMEBUFFER, previousFramebuffer);
}

void MotionBlurTarget::bindFramebuffer()
{
    if (framebufferBound) {
        std::cout << "Bind: MotionBlur FBO schon gebunden." << std::endl;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    framebufferBound = true;
}

void MotionBlurTarget::unbindFramebuffer()
{
    if (!framebufferBound) {
        std::cout << "Unbind: MotionBlur FBO nicht gebunden." << std::endl;
        return;
    }
    // Goes back to the window's framebuffer, not to the one bound before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    framebufferBound = false;
}

void MotionBlurTarget::bindColorTexture()
{
    if (colorBound) {
        std::cout << "Bind: MotionBlur Texture schon gebunden." << std::endl;
        return;
    }
    // This unit stays active on return, and unbindColorTexture counts on that: selecting another
    // unit in between makes it clear that one instead.
    glActiveTexture(GL_TEXTURE0 + colorUnit);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    colorBound = true;
}

void MotionBlurTarget::unbindColorTexture()
{
    if (!colorBound) {
        std::cout << "Unbind: MotionBlur Texture nicht gebunden." << std::endl;
        return;
    }
    glBindTexture(GL_TEXTURE_2D, 0);  // on the active unit
    colorBound = false;
}

void MotionBlurTarget::bindDepthTexture()
{
    if (depthBound) {
        std::cout << "Bind: MotionBlur Depth schon gebunden." << std::endl;
        return;
    }
    glActiveTexture(GL_TEXTURE0 + depthUnit);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    depthBound = true;
}

void MotionBlurTarget::unbindDepthTexture()
{
    if (!depthBound) {
        std::cout << "Unbind: MotionBlur Depth nicht gebunden." << std::endl;
        return;
    }
    glBindTexture(GL_TEXTURE_2D, 0);  // on the active unit
    depthBound = false;
}
