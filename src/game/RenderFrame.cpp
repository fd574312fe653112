#include "game/RenderFrame.h"
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <iostream>
#include <string>
#include "drawables/GraficObject.h"
#include "drawables/Text.h"
#include "game/HudTexts.h"
#include "input/Input.h"
#include "game/World.h"
#include "input/KeyLayout.h"
#include "gl/MotionBlurTarget.h"
#include "gl/ShaderProgram.h"
#include "gl/ShadowMapTarget.h"
#include "render/FramePasses.h"
#include "render/GlBulletDebugDraw.h"
#include "game/Records.h"

namespace {

// A held key keeps moving the factor every frame; that is how it is tuned by eye.
// The track chooser takes every key while it is open, these too; they are
// polled all the same, or a press it took would wait in GLFW's sticky state
// and move the factor once it has closed.
void pollPolygonOffsetKeys(World& world, bool keysTaken)
{
    const struct {
        char character;  // the key typing it on the player's layout
        float change;
    } offsetKeys[] = {{'-', -0.1f}, {'.', 0.1f}};
    for (const auto& offsetKey : offsetKeys) {
        const int key = keyThatTypes(*world.controls.layout, offsetKey.character);
        if (!world.controls.input->keyDown(key) || keysTaken)
            continue;
        world.polygonOffsetFactor += offsetKey.change;
        std::cout << "polygonoffsetA: " << world.polygonOffsetFactor << std::endl;
    }
}

// The scene without the player goes through the blur; the player, the HUD and
// the texts are drawn sharp on top.
int blurredScenePass(World& world, double frameTime)
{
    int drawn = 0;
    world.blurTarget->bindFramebuffer();
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    world.shadowTarget->bindTexture(world.renderOptions);
    for (int32_t i = 0; i < world.drawableCount; ++i) {
        if (i == world.playerIndex)
            continue;
        if (world.renderOptions.frustumCulling) {
            drawn += world.drawables[i]->renderBlurCulled();
        } else {
            world.drawables[i]->renderBlur();
            ++drawn;
        }
    }
    drawGhost(world);  // blurred with the world it drives through
    world.shadowTarget->unbindTexture();
    world.blurTarget->unbindFramebuffer();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    world.motionBlurPass(frameTime);

    if (world.renderOptions.wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glClear(GL_DEPTH_BUFFER_BIT);
    world.shadowTarget->bindTexture(world.renderOptions);
    world.drawable(world.playerIndex).render();
    world.shadowTarget->unbindTexture();

    glDisable(GL_DEPTH_TEST);
    for (int32_t index : {world.scaleIndex, world.hudBackIndex, world.turboGaugeIndex, world.needleIndex})
        world.drawable(index).render();
    for (int k = 0; k < world.textCount; ++k)
        world.text(k).render();
    drawRecordText(world);
    // The player, the four HUD pieces and the six texts.
    drawn += 10;
    return drawn;
}

void drawBoundingBoxes(World& world)
{
    for (auto& drawable : world.drawables) {
        const Vec3 center = drawable->worldCenter();
        world.drawBoundingBox(center.x, center.y, center.z, drawable->boundRadius);
    }
}

// Shows the count of this frame; it appears on screen with the next one.
void updateObjectCountText(World& world, int drawnObjectCount)
{
    const std::string text = world.renderOptions.showObjectCount ? "Obj. Count: " + std::to_string(drawnObjectCount) : "";
    showHudText(world, ObjectCountText, text);
}

}  // namespace

int plainScenePass(World& world)
{
    int drawn = 0;
    world.shadowTarget->bindTexture(world.renderOptions);
    for (auto& drawable : world.drawables) {
        if (world.renderOptions.frustumCulling) {
            drawn += drawable->renderCulled();
        } else {
            drawable->render();
            ++drawn;
        }
    }
    // See-through, so after everything opaque; the HUD lies in front of it in depth.
    drawGhost(world);
    drawRecordText(world);
    world.shadowTarget->unbindTexture();
    return drawn;
}

void renderFrame(World& world, double frameTime, bool keysTakenByChooser)
{
    if (world.renderOptions.alphaTest) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }

    int drawnObjectCount = 0;
    pollPolygonOffsetKeys(world, keysTakenByChooser);
    updateShadowMap(world);
    // The blur's quad covers the whole window, and the depth is cleared after it.
    const bool blurCoversWindow = world.turboActive && world.programs[World::MotionBlur]->getProgramId() != 0;
    if (!blurCoversWindow)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (world.renderOptions.wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    if (world.turboActive)
        drawnObjectCount = blurredScenePass(world, frameTime);
    else
        drawnObjectCount = plainScenePass(world);

    world.viewProjection = world.camera->projection * world.camera->view;

    // In a blurred frame the depth test is still off here, so the overlays show through.
    if (world.renderOptions.boundingBoxes)
        drawBoundingBoxes(world);
    if (world.renderOptions.physicsDebug)
        drawPhysicsDebug(world, world.vehicle.get());
    glEnable(GL_DEPTH_TEST);

    updateObjectCountText(world, drawnObjectCount);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}
