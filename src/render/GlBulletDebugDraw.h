#pragma once
#include <LinearMath/btIDebugDraw.h>

#include "Math.h"
#include "race/SceneAxes.h"

class ShaderProgram;
struct DrawContext;
struct RenderScene;
class BulletVehicle;

// Draws Bullet's debug lines with the wireframe program, physics axes mapped
// to the scene's; silent unless active.
class GlBulletDebugDraw : public btIDebugDraw {
public:
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { debugMode = mode; }
    int getDebugMode() const override { return debugMode; }

    // Uses the wireframe program with the camera matrices; leaves it in use.
    void prepare();

    ShaderProgram* program = nullptr;
    const DrawContext* context = nullptr;  // whose camera the lines are seen through
    int debugMode = 1;
    int colorLocation = -1;
    int vertexLocation = -1;
    bool active = false;
};

// Draws the vehicle's wheels and chassis as white lines with the scene's
// debug drawer (physics debug overlay); nothing without a vehicle.
void drawPhysicsDebug(RenderScene& scene, BulletVehicle* vehicle);
