#include "game/FitToFramebuffer.h"
#include <GL/glew.h>
#include "game/World.h"
#include "gl/MotionBlurTarget.h"
#include "gl/ShaderProgram.h"
#include "window/ScreenLayout.h"

bool fitToFramebuffer(World& world, int width, int height)
{
    const float aspect = framebufferAspect(width, height);
    if (aspect <= 0.0f)
        return false;
    glViewport(0, 0, width, height);
    world.aspect = aspect;

    Camera& camera = *world.camera;
    const Mat4 oldProjection = camera.projection;
    camera.aspect = aspect;
    camera.projection = perspectiveDegrees(camera.fov, aspect, camera.near, camera.far);
    // The blur compares with last frame's view-projection; seen through the new
    // lens, the resize itself is no motion to smear.
    world.viewProjection = camera.projection * glm::inverse(oldProjection) * world.viewProjection;

    if (world.blurTarget)
        world.blurTarget->resize(width, height);
    // New texture sizes are where a driver refuses; say so once, here.
    reportGlError();
    return true;
}
