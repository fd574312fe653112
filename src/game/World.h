#pragma once
#include <array>
#include <cfloat>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Math.h"
#include "scene/Camera.h"
#include "game/TickNews.h"
#include "game/TickPoses.h"
#include "game/PlayerTicks.h"
#include "gl/RenderOptions.h"
#include "game/RecordsInPlay.h"
#include "replay/RankedLap.h"
#include "replay/WorldBest.h"
#include "render/RenderScene.h"
#include "race/Race.h"
#include "scene/LevelFacts.h"
#include "scene/Light.h"

class GraficObject;
class Text;
class BulletVehicle;

// Everything in play: the race (physics, driving, laps: one base), the picture
// (camera, lights, drawables: scene objects, then six texts, shader programs,
// render targets: the other base) and the status message. The frame update,
// the frame and the key callback work on its fields.
class World : public Race, public RenderScene {
public:
    // Runs the steps of WorldConstruction.h in order. Throws a C string when a
    // required object or light is missing, and lets through whatever the
    // readers and loaders throw (asLoadError makes them one LoadError).
    World(std::string scenePath, float aspect);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void initView();
    void resetPlayer();

    // Text k of the block at the end of drawables (HudTextIndex).
    Text& text(int k) const;
    GraficObject& drawable(int32_t index) const { return *drawables[index]; }

    Vec4 baseAmbientColor{0.0f};
    int32_t lightCount = 0;
    std::unique_ptr<Camera> ownedCamera;
    std::vector<Light> ownedLights;
    int32_t playerIndex = -1;
    int32_t needleIndex = -1;
    int32_t turboGaugeIndex = -1;
    int32_t scaleIndex = -1;
    int32_t hudBackIndex = -1;
    double needleValue = 0.0;
    int32_t sunLightIndex = -1;
    int32_t skyboxIndex = -1;
    bool freeCamera = false;
    static constexpr int32_t ownTextCount = 6;  // the first rows of the HUD text table
    int32_t textCount = ownTextCount;
    double fpsFrames = 0.0;
    double fpsValue = 0.0;
    double fpsWindowStart = 0.0;
    bool showFps = false;
    int32_t trackIndex = -1;
    double cameraHeading = 0.0;
    double cameraPitch = 0.0;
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
    std::vector<TickNews> frameNews;  // the frame's ticks in order, until the frame shows them
    std::optional<FinishedLap> frameLapEnd;  // the lap the frame's ticks ended, for the sound
    float frameHit = 0.0f;  // the hardest hit the frame's ticks reported, for the sound
    LevelFacts facts;  // the level's name, finish line, gates, sun and heading
    std::string ownedScenePath;  // the level file the world was read from
    RecordsInPlay records;  // the record file, the ghost and the "Rekord" text
    WorldBests worldBests;  // from the leaderboard, by level fingerprint; empty without one
    RankedLaps boardLaps;    // the leaderboard's top laps for the track chooser, by level fingerprint
    bool boardLapsCame = false;  // new top laps since the chooser last looked
    std::map<uint64_t, ChosenGhost> chosenGhosts;  // the laps chosen to race this game, by level fingerprint

    // The option keys' switches, which the renderer, the texture binds and the ticks read.
    RenderOptions renderOptions;
    // What the player drives with, and where the ticks' input comes from:
    // the player's controls, or a replay's or a test's source.
    PlayerControls controls;
    PlayerTickSource playerTicks{controls};
    TickSource* tickSource = &playerTicks;
    // Another source for the ticks' input (kept by the caller); null: the player again.
    void setTickSource(TickSource* source) { tickSource = source ? source : &playerTicks; }

protected:
    // An empty world with the start values and nothing loaded; tests derive
    // from World, make its objects by hand and run the construction steps.
    World();
};
