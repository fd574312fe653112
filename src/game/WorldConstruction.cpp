/*
 * Builds a level's world step by step: scene and lights from the scene file, HUD texts behind the
 * scene objects, then indices, meshes and textures, and last the physics. The steps share nothing
 * but the World they fill, so each relies on the fields that earlier ones left there. Facts have
 * to be read before the lights and the physics use them, programs loaded before drawables take
 * them, and meshes finished before the physics copies their geometry. Missing objects show up as
 * an index of -1, which one check turns into an exception.
 */
#include "game/WorldConstruction.h"
#include <algorithm>
#include <iostream>
#include "BulletVehicle/BulletVehicle.h"
#include "base/LoadError.h"
#include "drawables/GraficObject.h"
#include "drawables/Text.h"
#include "game/HudTexts.h"
#include "game/World.h"
#include "gl/MotionBlurTarget.h"
#include "gl/ShaderProgram.h"
#include "gl/ShadowMapTarget.h"
#include "scene/MaterialFile.h"
#include "race/RaceLevel.h"
#include "rescue/TrackLineFile.h"
#include "scene/LevelFacts.h"
#include "drawables/SceneDrawables.h"
#include "scene/SceneFile.h"

namespace {

// Loaded in index order; the index is the ProgramIndex of World.
const char* const programFiles[World::programCount] = {
    "Shader/phong",    "Shader/skybox",    "Shader/hud",       "Shader/wireframe",
    "Shader/shadowmap", "Shader/drawDepth", "Shader/drawColor", "Shader/motionBlur",
};

// Ties an object name to the World field that receives its index; the member pointer lets one loop
// fill them all.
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

// The two light indices come from findLights and the others from findNamedObjects, so both must
// have run before this table is checked.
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

// The skybox must match exactly, HUD parts only by prefix: "hud_zeiger" gets the HUD program,
// "track" falls through to Phong. A name shorter than the prefix simply compares unequal.
World::ProgramIndex programFor(const std::string& name)
{
    if (name == "skybox")
        return World::SkyboxProgram;
    if (name.compare(0, 3, "hud") == 0 || name.compare(0, 4, "text") == 0)
        return World::HudProgram;
    return World::Phong;
}

}  // namespace

void createRenderTargets(World& world)
{
    world.shadowTarget = std::make_unique<ShadowMapTarget>(8.0f);
    world.blurTarget = std::make_unique<MotionBlurTarget>();
}

void loadShaderPrograms(World& world)
{
    for (int i = 0; i < World::programCount; ++i)
        world.programs[i] = std::make_unique<ShaderProgram>(programFiles[i]);
}

void readScene(World& world, const std::string& scenePath)
{
    SceneFile scene(scenePath);
    world.lightCount = scene.lightCount;
    world.drawableCount = scene.sceneObjectCount;
    world.ownedCamera = std::make_unique<Camera>();
    // Sized once, before reading: findLights later stores raw pointers into this vector, and
    // growing it after that would leave them dangling.
    world.ownedLights.resize(world.lightCount);
    world.drawables.resize(world.drawableCount);
    readSceneDrawables(scene, *world.ownedCamera, world.ownedLights.data(), world.drawables, world.baseAmbientColor);
}

void appendHudTexts(World& world)
{
    for (int32_t k = 0; k < hudTextCount; ++k) {
        const HudTextEntry& entry = hudTexts[k];
        world.drawables.push_back(std::make_unique<Text>(entry.x, entry.y, entry.name, entry.initial));
        world.drawables.back()->screenAnchor = entry.anchor;
    }
    // World::text counts back from the end with these two values, so both must be updated together
    // and nothing may be appended later. With 40 scene objects, text 0 is drawable 40.
    world.textCount = hudTextCount;
    world.drawableCount = int32_t(world.drawables.size());
}

void placeCamera(World& world)
{
    // initView works through this pointer, so it is set first; the view it computes then goes into
    // viewProjection below.
    world.camera = world.ownedCamera.get();
    world.initView();
    Camera& camera = *world.camera;
    camera.fov = 60.0f;
    camera.near = 0.1f;
    camera.far = 400.0f;
    camera.aspect = world.aspect;
    camera.projection = perspectiveDegrees(camera.fov, world.aspect, camera.near, camera.far);
    world.viewProjection = camera.projection * camera.view;
}

void findNamedObjects(World& world)
{
    // Cleared first so that a name not found stays at -1, the value checkRequiredItems tests for.
    for (const NamedObject& object : namedObjects)
        world.*object.index = -1;
    for (int32_t i = 0; i < world.drawableCount; ++i) {
        const std::string name = world.drawables[i]->getName();
        for (const NamedObject& object : namedObjects)
            if (name == object.name)
                world.*object.index = i;
    }
}

void findLights(World& world)
{
    world.sunLightIndex = -1;
    world.lampIndex = -1;
    world.sunLight = nullptr;
    for (int32_t i = 0; i < world.lightCount; ++i) {
        Light& light = world.ownedLights[i];
        // A level's facts always name the sun's frustum; a world made by hand may not.
        if (world.facts.sunFar > world.facts.sunNear)
            light.frustum = {world.facts.sunFieldOfViewDegrees, world.facts.sunNear, world.facts.sunFar};
        // Uses the frustum set just above, so the level's facts must already be in the world.
        light.computeMatrices(world.aspect);
        const std::string name = light.getName();
        if (name == "sun") {
            world.sunLightIndex = i;
            world.sunLight = &light;
        }
        if (name == "lamp1")
            world.lampIndex = i;
    }
    // Points at the owned lights themselves, so moving the lamp each frame changes the same object
    // that is found here.
    world.lights = world.ownedLights.data();
    world.sunIndex = world.sunLightIndex;
    world.ambientColor = world.baseAmbientColor;
}

void reportSunLight(const World& world)
{
    // Every light named "sun" is reported, the overridden ones too.
    for (int32_t i = 0; i < world.lightCount; ++i)
        if (world.ownedLights[i].getName() == "sun")
            world.ownedLights[i].printLight();
}

void checkRequiredItems(const World& world)
{
    // Throws a const char*, so a handler for std::exception does not catch it; the text is a
    // literal and outlives the throw.
    for (const RequiredItem& item : requiredItems)
        if (world.*item.index < 0)
            throw item.missingMessage;
}

std::vector<std::string> texturesInLoadOrder(const World& world)
{
    std::vector<std::string> paths;
    for (const auto& drawable : world.drawables) {
        Material material;
        if (!MaterialFile::readQuietly(drawable->materialPath(), material))
            continue;
        const std::string path = diffuseTexturePath(material);
        // Keeps the first use of each path: textures a, b, a give a, b. A sorted set would lose
        // the load order.
        if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(path);
    }
    return paths;
}

void finishDrawables(World& world)
{
    // Prefetching has to start before the loop, whose finish calls load the textures, and ends
    // once every drawable is done.
    world.textures.prefetch(texturesInLoadOrder(world));
    for (auto& drawable : world.drawables)
        drawable->finish(world, world.programs[programFor(drawable->getName())].get());
    world.textures.endPrefetch();
}

void readFactsOfLevel(World& world, const std::string& scenePath)
{
    LevelFactsRead read = readLevelFacts(levelFactsPathFor(scenePath));
    if (!read.facts)
        throw LoadError(read.problem);
    world.facts = std::move(*read.facts);
}

std::optional<TrackLine> readCentreLine(const std::string& scenePath)
{
    TrackLineRead read = readTrackLine(trackLinePathFor(scenePath));
    // Without the file the level simply has no rescues; a damaged one is an error.
    if (!read.problem.empty())
        (read.missing ? std::cout : std::cerr) << read.problem << std::endl;
    // A member of a local is not moved implicitly on return, so without std::move the line would
    // be copied.
    return std::move(read.line);
}

void buildPhysics(World& world, std::optional<TrackLine> centreLine)
{
    RaceLevelBuilder level(world.ownedScenePath, world.facts);
    // All names are gathered first because collidesInRace takes the whole list along with the
    // index. The bounds leave out the texts at the end, which requires appendHudTexts to have run:
    // textCount starts at six even without texts, and the last six objects would be skipped.
    std::vector<std::string> names;
    for (int32_t i = 0; i < world.drawableCount - world.textCount; ++i)
        names.push_back(world.drawable(i).getName());
    for (int32_t i = 0; i < world.drawableCount - world.textCount; ++i) {
        const GraficObject& object = world.drawable(i);
        const bool collides = collidesInRace(names, size_t(i));
        // Objects that do not collide are added too, with the flag off.
        level.addObject(object.mesh(), object.position, object.rotation, object.size, object.modelMatrix,
                        object.vertices, object.faces, collides);
        if (collides)
            std::cout << "Adding " << object.getName() << " to Bullet" << std::endl;
    }
    // Needs a valid player index, hence checkRequiredItems before this step.
    level.setStart(world.drawable(world.playerIndex).position);
    level.setCentreLine(std::move(centreLine));
    world.buildRace(std::make_shared<const RaceLevel>(level.finish()));
    world.debugDraw.program = world.programs[World::Wireframe].get();
    // The physics keeps a raw pointer to debugDraw, which in turn points back to this world; that
    // holds because a World cannot be copied or moved.
    world.debugDraw.context = &world;
    world.vehicle->getDynamicsWorld()->setDebugDrawer(&world.debugDraw);
}
