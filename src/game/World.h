#pragma once
#include <array>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Math.h"
#include "game/Camera.h"
#include "game/HudTexts.h"
#include "game/TickPoses.h"
#include "gl/TextureCache.h"
#include "game/RecordsInPlay.h"
#include "replay/WorldBest.h"
#include "render/GlBulletDebugDraw.h"
#include "render/ShadowMapContent.h"
#include "race/Race.h"
#include "scene/LevelFacts.h"
#include "scene/Light.h"

class GraficObject;
struct GlyphBuffers;
class Text;
class ShaderProgram;
class ShadowMapTarget;
class MotionBlurTarget;
class BulletVehicle;

// Everything in play: the race (physics, driving, laps: the base class), camera,
// lights, drawables (scene objects, then six texts), shader programs, render
// targets and the status message. The frame update, the renderer and the key
// callback work on its fields.
class World : public Race {
public:
    static constexpr int32_t programCount = 8;
    enum ProgramIndex { Phong, SkyboxProgram, HudProgram, Wireframe, Shadowmap, DrawDepth, DrawColor, MotionBlur };

    // Runs the steps of WorldConstruction.h in order. Throws a C string when a
    // required object or light is missing, and lets through whatever the
    // readers and loaders throw.
    World(std::string scenePath, float aspect);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void initView();
    void resetPlayer();
    void motionBlurPass(double dt);
    void drawBoundingBox(float x, float y, float z, float r);

    // Text k of the block at the end of drawables (HudTextIndex).
    Text& text(int k) const;
    GraficObject& drawable(int32_t index) const { return *drawables[index]; }

    Camera* camera = nullptr;
    float aspect = 4.0f / 3.0f;
    Light* lights = nullptr;
    int32_t sunIndex = -1;
    Vec4 ambientColor{0.0f};
    Vec4 baseAmbientColor{0.0f};
    int32_t drawableCount = 0;
    int32_t lightCount = 0;
    std::unique_ptr<Camera> ownedCamera;
    std::vector<Light> ownedLights;
    std::vector<std::unique_ptr<GraficObject>> drawables;
    TextureCache textures;  // what the drawables load, shared between them
    std::weak_ptr<GlyphBuffers> glyphBuffers;  // the texts' glyphs, made by the first text
    int32_t playerIndex = -1;
    int32_t needleIndex = -1;
    int32_t turboGaugeIndex = -1;
    int32_t scaleIndex = -1;
    int32_t hudBackIndex = -1;
    double needleValue = 0.0;
    int32_t sunLightIndex = -1;
    Light* sunLight = nullptr;
    int32_t skyboxIndex = -1;
    bool freeCamera = false;
    int32_t textCount = hudTextCount;
    std::array<std::unique_ptr<ShaderProgram>, programCount> programs;
    std::unique_ptr<ShadowMapTarget> shadowTarget;
    ShadowMapContent shadowContent;  // what shadowTarget was last drawn from
    std::unique_ptr<MotionBlurTarget> blurTarget;
    double fpsFrames = 0.0;
    double fpsValue = 0.0;
    double fpsWindowStart = 0.0;
    bool showFps = false;
    int32_t trackIndex = -1;
    float polygonOffsetFactor = 4.7f;
    float polygonOffsetUnits = 4.0f;
    Mat4 viewProjection{1.0f};
    GlBulletDebugDraw debugDraw;
    double cameraHeading = 0.0;
    double cameraPitch = 0.0;
    bool shadowMapLinear = true;   // the sun's shadows are filtered smoothly
    bool messageActive = false;
    std::string message;
    double messageTime = 0.0;
    float sunAngle = 0.0f;
    int32_t lampIndex = -1;
    bool soundOn = true;  // the T key; the sound is derived from the rest each frame
    bool paused = false; // no tick runs: game time, physics and the lap clock stand still
    bool pausedForWindow = false;  // the pause came from losing focus or iconifying

    double tickBacklog = 0.0;  // wall time the frames owe the ticks, under one tick
    TickPoses tickPoses;
    std::optional<FinishedLap> frameLapEnd;  // the lap the frame's ticks ended, for the sound
    float frameHit = 0.0f;  // the hardest hit the frame's ticks reported, for the sound
    LevelFacts facts;  // the level's name, finish line, gates, sun and heading
    std::string ownedScenePath;  // the level file the world was read from
    RecordsInPlay records;  // the record file, the ghost and the "Rekord" text
    WorldBests worldBests;  // from the leaderboard, by level fingerprint; empty without one

protected:
    // An empty world with the start values and nothing loaded; tests derive
    // from World, make its objects by hand and run the construction steps.
    World() = default;
};
