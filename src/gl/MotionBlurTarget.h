#pragma once
#include <GL/glew.h>

// Window-sized framebuffer with colour (unit 0) and depth (unit 2) textures
// that the motion-blur pass reads. Starts at the window's opening size.
class MotionBlurTarget {
public:
    MotionBlurTarget();
    ~MotionBlurTarget();
    MotionBlurTarget(const MotionBlurTarget&) = delete;
    MotionBlurTarget& operator=(const MotionBlurTarget&) = delete;

    // Gives both textures a new size (the window's framebuffer); keeps the GL names.
    void resize(int newWidth, int newHeight);
    void bindFramebuffer();
    void unbindFramebuffer();
    void bindColorTexture();
    void unbindColorTexture();
    void bindDepthTexture();
    void unbindDepthTexture();

    GLuint colorTexture = 0;
    GLuint depthTexture = 0;
    int colorUnit = 0;
    int depthUnit = 2;
    GLuint framebuffer = 0;
    int width = 1024;
    int height = 768;
    bool framebufferBound = false;
    bool colorBound = false;
    bool depthBound = false;
};
