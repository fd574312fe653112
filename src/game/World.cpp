#include "game/World.h"
#include <cfloat>
#include <iostream>
#include "BulletVehicle/BulletVehicle.h"
#include "drawables/GraficObject.h"
#include "drawables/Text.h"
#include "gl/MotionBlurTarget.h"
#include "gl/ShaderProgram.h"
#include "gl/ShadowMapTarget.h"
#include "rescue/Rescue.h"
#include "scene/SceneFile.h"

namespace {

// Loaded in index order; the index is the ProgramIndex of World.
const char* const programFiles[World::programCount] = {
    "Shader/phong",    "Shader/skybox",    "Shader/hud",       "Shader/wireframe",
    "Shader/shadowmap", "Shader/drawDepth", "Shader/drawColor", "Shader/motionBlur",
};

struct TextSpec {
    float x, y;
    const char* name;
    std::string initial;
};

// The HUD texts appended after the scene objects. Three names end with a colon;
// nothing looks them up by name, so they stay as they always were.
std::vector<TextSpec> textSpecs()
{
    return {
        {0.1f, 0.9f, "text1", "Zeit: 00:00:00"},
        {0.6f, 0.6f, "text2", "Runde: " + std::to_string(0)},
        {-0.23f, 0.75f, "text3", "Bestzeit: --:--:--"},
        {-1.2f, 0.9f, "text4:", ""},
        {0.0f, 0.0f, "text5:", ""},
        {-1.2f, 0.9f, "text6:", ""},
    };
}

struct NamedObject {
    const char* name;
    int32_t World::*index;
};

const NamedObject namedObjects[] = {
    {"player", &World::playerIndex},    {"skybox", &World::skyboxIndex},
    {"hud_zeiger", &World::needleIndex}, {"hud_turbo", &World::turboGaugeIndex},
    {"hud_skala", &World::scaleIndex},   {"hud_back", &World::hudBackIndex},
    {"track", &World::trackIndex},
};

// The first missing item decides the message, so the order matters.
struct RequiredItem {
    int32_t World::*index;
    const char* missingMessage;
};

const RequiredItem requiredItems[] = {
    {&World::playerIndex, "Player Object nicht gefunden"},
    {&World::skyboxIndex, "SkyBox Object nicht gefunden"},
    {&World::needleIndex, "Hud Zeiger Object nicht gefunden"},
    {&World::turboGaugeIndex, "Hud Turbo Object nicht gefunden"},
    {&World::scaleIndex, "Hud Skala Object nicht gefunden"},
    {&World::hudBackIndex, "Hud Back Object nicht gefunden"},
    {&World::sunLightIndex, "Sun Licht nicht gefunden"},
    {&World::lampIndex, "Lamp1 Licht nicht gefunden"},
    {&World::trackIndex, "Track Object nicht gefunden"},
};

World::ProgramIndex programFor(const std::string& name)
{
    if (name == "skybox")
        return World::SkyboxProgram;
    if (name.compare(0, 3, "hud") == 0 || name.compare(0, 4, "text") == 0)
        return World::HudProgram;
    return World::Phong;
}

void findObjectsAndLights(World& world)
{
    for (const NamedObject& object : namedObjects)
        world.*object.index = -1;
    world.sunLightIndex = -1;
    world.lampIndex = -1;
    world.sunLight = nullptr;

    // A later object of the same name overrides an earlier one.
    for (int32_t i = 0; i < world.drawableCount; ++i) {
        const std::string name = world.drawables[i]->getName();
        for (const NamedObject& object : namedObjects)
            if (name == object.name)
                world.*object.index = i;
    }

    for (int32_t i = 0; i < world.lightCount; ++i) {
        Light& light = world.ownedLights[i];
        light.computeMatrices(world.aspect);
        const std::string name = light.getName();
        if (name == "sun") {
            world.sunLightIndex = i;
            world.sunLight = &light;
            light.printLight();
        }
        if (name == "lamp1")
            world.lampIndex = i;
    }
}

void buildPhysics(World& world)
{
    // The player and the HUD pieces stay out of the static track mesh.
    const int32_t excluded[6] = {world.playerIndex,     world.skyboxIndex, world.needleIndex,
                                 world.turboGaugeIndex, world.scaleIndex,  world.hudBackIndex};
    world.vehicle = std::make_unique<BulletVehicle>(&world.drawables, world.drawableCount - world.textCount,
                                                    excluded, world.drawables[world.playerIndex].get());
    world.debugDraw.program = world.programs[World::Wireframe].get();
    world.debugDraw.world = &world;
    world.vehicle->buildWorld();
    world.vehicle->getDynamicsWorld()->setDebugDrawer(&world.debugDraw);
}

}  // namespace

World::World(std::string scenePath, float aspect_) : aspect(aspect_)
{
    debugDraw.debugMode = 1;
    debugDraw.active = false;

    shadowTarget = std::make_unique<ShadowMapTarget>(8.0f);
    blurTarget = std::make_unique<MotionBlurTarget>();
    for (int i = 0; i < programCount; ++i)
        programs[i] = std::make_unique<ShaderProgram>(programFiles[i]);

    {
        SceneFile scene(scenePath);
        textCount = 6;
        lightCount = scene.lightCount;
        drawableCount = scene.sceneObjectCount + textCount;
        ownedCamera = std::make_unique<Camera>();
        ownedLights.resize(lightCount);
        drawables.resize(drawableCount);
        scene.read(*ownedCamera, ownedLights.data(), drawables, baseAmbientColor);
    }

    bestLapTime = DBL_MAX;
    fpsFrames = fpsValue = fpsWindowStart = 0.0;
    lapCount = 0;
    showFps = false;

    const int32_t firstText = drawableCount - textCount;
    const std::vector<TextSpec> texts = textSpecs();
    for (int32_t k = 0; k < textCount; ++k)
        drawables[firstText + k] = std::make_unique<Text>(texts[k].x, texts[k].y, texts[k].name, texts[k].initial);

    camera = ownedCamera.get();
    initView();
    camera->fov = 60.0f;
    camera->near = 0.1f;
    camera->far = 400.0f;
    camera->aspect = aspect;
    camera->projection = perspectiveDegrees(camera->fov, aspect, camera->near, camera->far);
    viewProjection = camera->projection * camera->view;

    findObjectsAndLights(*this);
    for (const RequiredItem& item : requiredItems)
        if (this->*item.index < 0)
            throw item.missingMessage;

    turboReserve = 1.0;
    needleValue = 0.0;
    ambientColor = baseAmbientColor;
    lights = ownedLights.data();
    sunIndex = sunLightIndex;

    // All mesh, material and texture loading happens here, after the checks,
    // so a level missing a required name fails before touching any file.
    for (auto& drawable : drawables)
        drawable->finish(*this, programs[programFor(drawable->getName())].get());

    buildPhysics(*this);
    loadRescueLine(*this, scenePath);

    engineForce = 0.0f;
    maxEngineForce = 5000.0f;
    brakeValue = 0.0f;
    brakeForce = 100.0f;
    steering = 0.0f;
    steeringClamp = 0.6f;
    steeringIncrement = 0.1f;
}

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
    return static_cast<Text&>(*drawables[drawableCount - textCount + k]);
}
