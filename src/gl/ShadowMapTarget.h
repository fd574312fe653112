#pragma once
#include <GL/glew.h>
#include "gl/RenderOptions.h"

// Depth-only framebuffer the sun's view is drawn into, read back by the
// "phong" program through a comparison sampler on unit 2.
class ShadowMapTarget {
public:
    explicit ShadowMapTarget(float scale);
    ~ShadowMapTarget();
    ShadowMapTarget(const ShadowMapTarget&) = delete;
    ShadowMapTarget& operator=(const ShadowMapTarget&) = delete;

    void bindFramebuffer();
    void unbindFramebuffer();
    // Filtered as the texture quality option says.
    void bindTexture(const RenderOptions& options = startRenderOptions);
    void unbindTexture();
    // Side lengths of the depth texture: the window's times scale, truncated.
    int mapWidth() const { return static_cast<int>(width * scale); }
    int mapHeight() const { return static_cast<int>(height * scale); }

    GLuint texture = 0;
    int textureUnit = 2;
    GLuint framebuffer = 0;
    bool framebufferBound = false;
    bool textureBound = false;
    int width = 1024;
    int height = 768;
    float scale = 1.0f;
    GLint screenViewport[4] = {0, 0, 0, 0};  // restored by the unbind: the window may have any size
};

// Prints the incomplete-framebuffer line when the bound framebuffer is not complete.
void checkFramebufferComplete();
// The words that line uses for a framebuffer status; empty for an unknown one.
const char* framebufferStatusText(GLenum status);
