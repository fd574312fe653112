#include "game/World.h"
#include <stdexcept>
#include <string>
#include "BulletVehicle/BulletVehicle.h"
#include "drawables/GraficObject.h"
#include "drawables/Text.h"
#include "gl/MotionBlurTarget.h"
#include "gl/ShaderProgram.h"
#include "gl/ShadowMapTarget.h"

World::World() { options = &renderOptions; }

World::~World()
{
    // Released in a fixed order: the drawables and programs before the physics
    // world, which still points at the drawable list and the debug drawer.
    ownedCamera.reset();
    ownedLights.clear();
    drawables.clear();
    for (auto& program : programs)
        program.reset();
    shadowTarget.reset();
    blurTarget.reset();
    vehicle.reset();
}

void World::initView()
{
    const Vec3 angles = -camera->rotation;
    Mat4 rotation = rotateDegrees(Mat4(1.0f), angles.x, Vec3(1, 0, 0));
    rotation = rotateDegrees(rotation, angles.y, Vec3(0, 1, 0));
    rotation = rotateDegrees(rotation, angles.z, Vec3(0, 0, 1));
    camera->view = rotation * glm::translate(Mat4(1.0f), -camera->position);
    freeCamera = false;
}

Text& World::text(int k) const
{
    // The HUD text table lists more texts than the world owns (the record text is the records'
    // own); an index past the world's would read another drawable as a text.
    if (k < 0 || k >= textCount)
        throw std::out_of_range("World::text: no HUD text " + std::to_string(k) + " in the world");
    return static_cast<Text&>(*drawables[drawableCount - textCount + k]);
}
