/*
 * Builds whole worlds from a small level written to disk and checks which objects and lights
 * construction picks, what it prints, what it refuses and which values it leaves set. A test edits
 * a FixtureLevel in memory and passes it to build(), which writes it, constructs the World there
 * and returns it, or null plus the thrown message. The captured stdout lands in console, so the
 * printed lines count as evidence beside the world's fields. Two tests go without build(): one
 * sets the predicted texture order against a real load of the repository's level, the other tries
 * initView on a bare camera.
 */
#include <gtest/gtest.h>
#include "race/RaceLevel.h"
#include <cfloat>
#include <functional>
#include <sstream>
#include <stdexcept>
#include "BulletVehicle/BulletVehicle.h"
#include "base/LoadError.h"
#include "drawables/GraficObject.h"
#include "drawables/Text.h"
#include "game/World.h"
#include "gl/MotionBlurTarget.h"
#include "gl/ShaderProgram.h"
#include "gl/ShadowMapTarget.h"
#include "support/CaptureStreams.h"
#include "game/HudTexts.h"
#include "game/TestWorld.h"
#include "game/WorldConstruction.h"
#include "support/FixtureLevel.h"
#include "support/GlContext.h"
#include "support/MatrixNear.h"
#include "support/BuildPaths.h"

namespace {

// Each test gets its own window and GL context from GlContextTest. The tests hold their worlds in
// local variables, so these are destroyed before TearDown closes the window and ends GLFW.
class WorldConstructionTest : public GlContextTest {
protected:
    // Writes the level and builds a world from it; the thrown text, if any, goes to *thrown.
    std::unique_ptr<World> build(const FixtureLevel& level, std::string* thrown = nullptr)
    {
        // Several builds in one test share dir. That works because write() copies the shaders with
        // overwrite_existing; without it the second copy would fail on the files already there.
        level.write(dir);
        // The scene is named by a relative path below, so the working directory must be the
        // level's folder while the world is built.
        ScopedChdir inLevel(dir.path);
        CaptureStreams streams;
        std::unique_ptr<World> world;
        try {
            // When construction throws, this assignment never happens and world stays null, which
            // is how callers see the failure. An exception of another type than LoadError leaves
            // build() and fails the test.
            world = asLoadError([] { return std::make_unique<World>("Scene/track1.scene", 4.0f / 3.0f); });
        } catch (const LoadError& message) {
            if (thrown)
                *thrown = message.what();
        }
        // Read after the try block, so that output printed before a throw is kept too. Each build
        // replaces the console of the one before.
        console = streams.stdoutText();
        return world;
    }

    static void removeObject(FixtureLevel& level, const std::string& name)
    {
        // The name must be in the list: indexOf gives -1 for an unknown one, and begin() - 1 is no
        // valid position to erase.
        level.objects.erase(level.objects.begin() + level.indexOf(name));
    }

    static void renameObject(FixtureLevel& level, const std::string& name, const std::string& newName)
    {
        // As in removeObject, the name must exist. With duplicates the first one is renamed, the
        // others keep their name.
        level.objects[level.indexOf(name)].name = newName;
    }

    static void removeLight(FixtureLevel& level, const std::string& name)
    {
        for (auto it = level.lights.begin(); it != level.lights.end(); ++it)
            if (it->name == name) {
                // Erasing invalidates the iterator, so the loop has to end here; a second light of
                // the same name would stay. An unknown name changes nothing.
                level.lights.erase(it);
                return;
            }
    }

    TempDir dir;
    std::string console;
};

// One way to spoil a level: breakLevel edits a fresh FixtureLevel before it is written, and
// message is the exact text the build must then throw.
struct MissingCase {
    const char* what;
    std::function<void(FixtureLevel&)> breakLevel;
    const char* message;
};

TEST_F(WorldConstructionTest, MissingRequiredItemGivesItsMessageBeforeAnyFileIsLoaded)
{
    using W = WorldConstructionTest;
    // The cases with two or more items missing fix the order of the checks: player before track,
    // skybox before lamp1, sun before lamp1. Reordering the lookups changes which message comes
    // first and fails here.
    const MissingCase cases[] = {
        {"player", [](FixtureLevel& l) { W::removeObject(l, "player"); }, "Player Object nicht gefunden"},
        {"player in other case", [](FixtureLevel& l) { W::renameObject(l, "player", "Player"); },
         "Player Object nicht gefunden"},
        {"skybox", [](FixtureLevel& l) { W::removeObject(l, "skybox"); }, "SkyBox Object nicht gefunden"},
        {"needle only as a longer name", [](FixtureLevel& l) { W::renameObject(l, "hud_zeiger", "hud_zeigerX"); },
         "Hud Zeiger Object nicht gefunden"},
        {"turbo gauge", [](FixtureLevel& l) { W::removeObject(l, "hud_turbo"); }, "Hud Turbo Object nicht gefunden"},
        {"scale", [](FixtureLevel& l) { W::removeObject(l, "hud_skala"); }, "Hud Skala Object nicht gefunden"},
        {"hud back", [](FixtureLevel& l) { W::removeObject(l, "hud_back"); }, "Hud Back Object nicht gefunden"},
        {"sun", [](FixtureLevel& l) { W::removeLight(l, "sun"); }, "Sun Licht nicht gefunden"},
        {"lamp1", [](FixtureLevel& l) { W::removeLight(l, "lamp1"); }, "Lamp1 Licht nicht gefunden"},
        {"no lights at all", [](FixtureLevel& l) { l.lights.clear(); }, "Sun Licht nicht gefunden"},
        {"track", [](FixtureLevel& l) { W::removeObject(l, "track"); }, "Track Object nicht gefunden"},
        {"road renamed, still in the road's material",
         [](FixtureLevel& l) {
             // The road is object 2, so the scene then says "o2n strasse" and "o2m track": the
             // word is still in the file, but as a material. A search that looked at more than
             // names would wrongly find it. No track.material is written either, so the check has
             // to come before materials are read.
             FixtureLevel::Object& road = l.objects[size_t(l.indexOf("track"))];
             road.name = "strasse";
             road.material = "track";
         },
         "Track Object nicht gefunden"},
        {"player and track",
         [](FixtureLevel& l) {
             W::removeObject(l, "player");
             W::removeObject(l, "track");
         },
         "Player Object nicht gefunden"},
        {"skybox and lamp1",
         [](FixtureLevel& l) {
             W::removeObject(l, "skybox");
             W::removeLight(l, "lamp1");
         },
         "SkyBox Object nicht gefunden"},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.what);
        FixtureLevel level;
        c.breakLevel(level);
        // Stays empty when nothing is thrown, so a build that succeeds fails both comparisons
        // below.
        std::string thrown;
        EXPECT_EQ(build(level, &thrown), nullptr);
        EXPECT_EQ(thrown, c.message);
        // A "Finishing Object: " line would mean that drawables were already being loaded before
        // the missing item was noticed.
        EXPECT_EQ(console.find("Finishing Object: "), std::string::npos) << console;
    }
}

TEST_F(WorldConstructionTest, FindsObjectsByExactNameAndTheLaterDuplicateWins)
{
    FixtureLevel level;
    // These two become objects 7 and 8 after the fixture's seven. A prefix match would move the
    // needle from 6 to 7, and a search that stops at the first hit would leave the track at 1
    // instead of 8.
    level.objects.push_back({"hud_zeigerX", "hud"});
    level.objects.push_back({"track", "plain", "0 0 -1"});
    auto world = build(level);
    ASSERT_NE(world, nullptr) << console;

    EXPECT_EQ(world->playerIndex, level.indexOf("player"));
    EXPECT_EQ(world->skyboxIndex, level.indexOf("skybox"));
    EXPECT_EQ(world->needleIndex, level.indexOf("hud_zeiger"));
    EXPECT_EQ(world->turboGaugeIndex, level.indexOf("hud_turbo"));
    EXPECT_EQ(world->scaleIndex, level.indexOf("hud_skala"));
    EXPECT_EQ(world->hudBackIndex, level.indexOf("hud_back"));
    // indexOf cannot serve here, as it returns the first track; the expected one is the last
    // object.
    EXPECT_EQ(world->trackIndex, static_cast<int>(level.objects.size()) - 1);
    EXPECT_EQ(world->sunLightIndex, 0);
    EXPECT_EQ(world->sunIndex, 0);
    EXPECT_EQ(world->sunLight, &world->lights[0]);
    EXPECT_EQ(world->lampIndex, 1);
}

// The physics mesh announces every object it takes, in scene order: not the
// named snail, sky and HUD pieces (an earlier object of such a name is no
// longer the named one and is taken), and no tree ("baum" anywhere, lower case).
TEST_F(WorldConstructionTest, AnnouncesEachObjectAddedToThePhysicsInSceneOrder)
{
    FixtureLevel level;
    // Object 0 loses its role to the second player, object 6, so 0 is announced and 6 is not.
    // "wiesenbaum_2" and "baum" contain the tree word; "Baumstumpf" has a capital B and is taken.
    level.objects = {
        {"player", "plain"},         {"skybox", "skybox"},       {"track", "plain"},
        {"wiesenbaum_2", "plain"},   {"Baumstumpf", "plain"},    {"baum", "plain"},
        {"player", "plain", "0 0 1"}, {"hud_back", "hud"},       {"hud_skala", "hud"},
        {"hud_turbo", "hud"},        {"hud_zeiger", "hud"},      {"felsen", "plain"},
    };
    auto world = build(level);
    ASSERT_NE(world, nullptr) << console;
    std::string announced;
    std::istringstream lines(console);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Adding ", 0) == 0)
            announced += line + "\n";
    // The whole text is compared, so an extra, missing or misplaced object fails, not just an
    // absent line.
    EXPECT_EQ(announced,
              "Adding player to Bullet\nAdding track to Bullet\nAdding Baumstumpf to Bullet\n"
              "Adding felsen to Bullet\n");
    // After every object is finished, as the physics is built last.
    EXPECT_GT(console.find("Adding player to Bullet"), console.rfind("Finishing Object: "));
}

// A level may give an object a mesh of another name: every track calls its
// road "track" and draws its own.
TEST_F(WorldConstructionTest, TheRoadCalledTrackDrawsTheMeshItsLevelNames)
{
    FixtureLevel level;
    // The scene gains the line "f2n track_fixture", and write() puts the floor into
    // Objects/track_fixture.obj. No Objects/track.obj exists, so loading by the object's name
    // could not succeed.
    level.objects[size_t(level.indexOf("track"))].mesh = "track_fixture";
    auto world = build(level);
    ASSERT_NE(world, nullptr) << console;
    ASSERT_EQ(world->trackIndex, level.indexOf("track"));
    EXPECT_EQ(world->drawable(world->trackIndex).faceCount, 2);  // the floor, not another triangle
    EXPECT_NE(console.find("Adding track to Bullet"), std::string::npos) << console;
}

TEST_F(WorldConstructionTest, EachDrawableIsFinishedWithItsProgram)
{
    FixtureLevel level;
    level.objects.push_back({"hud_zeigerX", "hud"});
    level.objects.push_back({"tree", "plain"});
    auto world = build(level);
    ASSERT_NE(world, nullptr) << console;

    const struct {
        const char* name;
        World::ProgramIndex program;
    } expected[] = {
        {"player", World::Phong},          {"track", World::Phong},         {"tree", World::Phong},
        {"skybox", World::SkyboxProgram},  {"hud_back", World::HudProgram}, {"hud_zeiger", World::HudProgram},
        {"hud_zeigerX", World::HudProgram}, {"text1", World::HudProgram},   {"text6:", World::HudProgram},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        bool found = false;
        for (const auto& drawable : world->drawables) {
            if (drawable->getName() != e.name)
                continue;
            // Without this flag a name that no drawable carries would pass unnoticed. The loop
            // goes on after a hit, so duplicates are checked as well.
            found = true;
            EXPECT_EQ(drawable->program, world->programs[e.program].get());
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(WorldConstructionTest, StartsWithItsTextsCameraAndDrivingValues)
{
    FixtureLevel level;
    auto world = build(level);
    ASSERT_NE(world, nullptr) << console;

    // The texts follow the scene's objects in drawables: with the fixture's 7 objects, text 0 is
    // drawable 7 and the total is 13.
    const int sceneObjects = static_cast<int>(level.objects.size());
    EXPECT_EQ(world->textCount, 6);
    EXPECT_EQ(world->drawableCount, sceneObjects + 6);
    ASSERT_EQ(world->drawables.size(), static_cast<size_t>(sceneObjects + 6));

    for (int32_t k = 0; k < hudTextCount; ++k) {
        const HudTextEntry& entry = hudTexts[k];
        SCOPED_TRACE(entry.name);
        Text& text = world->text(entry.index);
        EXPECT_EQ(&text, world->drawables[sceneObjects + entry.index].get());
        EXPECT_EQ(text.getName(), entry.name);
        EXPECT_EQ(text.text, entry.initial);
        EXPECT_EQ(text.position, Vec3(entry.x, entry.y, 0.0f));
    }
    // The table's later rows (the record text) are not the world's.
    for (const int beyond : {-1, hudTextCount, int(RecordText)})
        EXPECT_THROW(world->text(beyond), std::out_of_range) << beyond;

    const Camera& camera = *world->camera;
    EXPECT_EQ(world->camera, world->ownedCamera.get());
    EXPECT_EQ(camera.position, Vec3(0, -30, 10));
    EXPECT_EQ(camera.rotation, Vec3(70, 0, 0));
    EXPECT_TRUE(matricesNear(camera.projection, perspectiveDegrees(60.0f, 4.0f / 3.0f, 0.1f, 400.0f)));
    EXPECT_TRUE(matricesNear(world->viewProjection, camera.projection * camera.view));
    EXPECT_EQ(world->baseAmbientColor, Vec4(0.3f, 0.3f, 0.3f, 1.0f));
    EXPECT_EQ(world->ambientColor, world->baseAmbientColor);

    // The largest double, so that any real lap time compares as shorter.
    EXPECT_EQ(world->bestLapTime, DBL_MAX);
    EXPECT_EQ(world->turboReserve, 1.0);
    EXPECT_EQ(world->maxEngineForce, 5000.0f);
    EXPECT_EQ(world->brakeForce, 100.0f);
    EXPECT_EQ(world->steeringClamp, 0.6f);
    EXPECT_EQ(world->steeringIncrement, 0.1f);
    EXPECT_EQ(world->polygonOffsetFactor, 4.7f);
    EXPECT_EQ(world->polygonOffsetUnits, 4.0f);
    EXPECT_FALSE(world->freeCamera);
    EXPECT_NE(world->vehicle, nullptr);
    EXPECT_EQ(world->debugDraw.program, world->programs[World::Wireframe].get());
    // The debug drawer points back at its world, so a World has to keep its address; moving the
    // unique_ptr that holds it is fine.
    EXPECT_EQ(world->debugDraw.context, world.get());
    EXPECT_FALSE(world->debugDraw.active);
    for (int i = 0; i < world->lightCount; ++i)
        EXPECT_TRUE(world->lights[i].matricesReady);
}

TEST_F(WorldConstructionTest, PrintsTheSunOnly)
{
    FixtureLevel level;
    auto world = build(level);
    ASSERT_NE(world, nullptr) << console;
    // The values are the fixture's sun entry as sceneText() writes it. "Ligth" must match the
    // printed word letter for letter.
    EXPECT_NE(console.find("Ligth: ---\nPosition: 0, -50, 100\nRotation: 30, 0, 0\nSize: 1, 1, 1\n"),
              std::string::npos)
        << console;
    // The lamp is not printed.
    EXPECT_EQ(console.find("Position: 0, 0, 10"), std::string::npos);
}

// What the construction steps leave behind whatever the level holds: the same
// for the game's world and for the test world made from hand-made objects.
void expectBuiltByTheSteps(const World& world)
{
    // Asserted first because the loop below calls text() for every row. A failed ASSERT leaves
    // only this helper; the calling test runs on.
    ASSERT_EQ(world.textCount, hudTextCount);
    for (int32_t k = 0; k < hudTextCount; ++k) {
        const HudTextEntry& entry = hudTexts[k];
        SCOPED_TRACE(entry.name);
        const Text& text = world.text(entry.index);
        EXPECT_EQ(text.getName(), entry.name);
        EXPECT_EQ(text.text, entry.initial);
        EXPECT_EQ(text.position, Vec3(entry.x, entry.y, 0.0f));
    }
    // camera, lights and sunLight are plain pointers into storage the world owns; these checks
    // catch one that is unset or points elsewhere.
    EXPECT_EQ(world.camera, world.ownedCamera.get());
    EXPECT_TRUE(matricesNear(world.camera->projection, perspectiveDegrees(60.0f, world.aspect, 0.1f, 400.0f)));
    EXPECT_EQ(world.lights, world.ownedLights.data());
    EXPECT_EQ(world.sunIndex, world.sunLightIndex);
    EXPECT_EQ(world.sunLight, &world.ownedLights[world.sunLightIndex]);
    EXPECT_EQ(world.ambientColor, world.baseAmbientColor);
    ASSERT_NE(world.level, nullptr);
    EXPECT_EQ(world.level->start, world.drawable(world.playerIndex).position);
    EXPECT_EQ(world.debugDraw.context, &world);
    EXPECT_EQ(world.vehicle->getDynamicsWorld()->getDebugDrawer(), &world.debugDraw);
}

TEST_F(WorldConstructionTest, TheTestWorldIsBuiltByTheGamesSteps)
{
    auto world = build(FixtureLevel());
    ASSERT_NE(world, nullptr) << console;
    {
        SCOPED_TRACE("the game's world");
        expectBuiltByTheSteps(*world);
    }
    // The first world goes before the second is made, so the two never exist side by side in the
    // one GL context.
    world.reset();
    CaptureStreams quiet;
    TestWorld testWorld;
    SCOPED_TRACE("the test world");
    expectBuiltByTheSteps(testWorld);
}

// A world with nothing loaded, to try initView on a camera alone. (Deriving
// needs the owned types complete, hence the target and vehicle headers.)
class BareWorld : public World {
public:
    BareWorld()
    {
        // The tests write through camera at once, so it must point at a real Camera from the
        // start.
        ownedCamera = std::make_unique<Camera>();
        camera = ownedCamera.get();
    }
};

// The textures decoded ahead must be the ones the world then loads, in its
// order: the look-ahead stops at the first that differs, and gains nothing.
TEST_F(WorldConstructionTest, DecodesAheadTheShippedLevelsTexturesInTheOrderItLoadsThem)
{
    ScopedChdir inRepo(sourceFolder());
    CaptureStreams streams;
    BareWorld unfinished;
    // The HUD texts are appended after the scene is read, which keeps them behind the scene's
    // objects as in a finished world. The prediction needs both, since texts load textures too.
    readScene(unfinished, "Scene/track1.scene");
    appendHudTexts(unfinished);
    const std::vector<std::string> ahead = texturesInLoadOrder(unfinished);

    World world("Scene/track1.scene", 4.0f / 3.0f);
    std::vector<std::string> loaded;  // each file where its first load line names it
    std::istringstream lines(streams.stdoutText());
    const std::string loadLine = "Textur '";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(loadLine, 0) != 0)
            continue;
        // The prefix is 8 characters long. For "Textur 'a.tga' ..." the closing quote is found at
        // 13, and 13 - 8 = 5 characters give a.tga.
        const std::string path = line.substr(loadLine.size(), line.find('\'', loadLine.size()) - loadLine.size());
        // A texture counts only at its first mention. The linear search keeps the load order,
        // which a sorted set would lose.
        if (std::find(loaded.begin(), loaded.end(), path) == loaded.end())
            loaded.push_back(path);
    }
    // Guards the comparison below: if the wording of the load line changed, loaded would be empty
    // and say nothing about the order.
    EXPECT_GE(loaded.size(), 10u);
    EXPECT_EQ(ahead, loaded);
}

TEST(InitViewTest, LooksAlongTheRotatedAxisFromTheCameraPosition)
{
    // The camera looks down its own -z; a point 5 ahead must land at (0, 0, -5).
    const struct {
        // Degrees, with the x turn applied before the z turn. For {90, 0, 90} the first takes -z
        // to +y and the second +y to -x. In the opposite order the z turn would leave -z as it is
        // and the result would be +y.
        Vec3 rotation;
        Vec3 ahead;
    } cases[] = {
        {{0, 0, 0}, {0, 0, -5}},
        {{90, 0, 0}, {0, 5, 0}},     // tilted up to the horizon: looks north
        {{90, 0, 90}, {-5, 0, 0}},   // then turned left about z: looks west
        {{90, 0, -90}, {5, 0, 0}},
        {{0, 90, 0}, {-5, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation.x << " " << c.rotation.y << " " << c.rotation.z);
        BareWorld world;
        // Away from the origin, so that a wrong or missing translation shows. With rotation {90,
        // 0, 0} the point tested is (3, -2, 2).
        world.camera->position = Vec3(3, -7, 2);
        world.camera->rotation = c.rotation;
        // Set beforehand so that the check below proves initView switches it off.
        world.freeCamera = true;
        world.initView();

        const Vec4 seen = world.camera->view * Vec4(world.camera->position + c.ahead, 1.0f);
        EXPECT_NEAR(seen.x, 0.0f, 1e-4f);
        EXPECT_NEAR(seen.y, 0.0f, 1e-4f);
        EXPECT_NEAR(seen.z, -5.0f, 1e-4f);
        EXPECT_FALSE(world.freeCamera);
        // The scene values stay as read; only the view is built from them.
        EXPECT_EQ(world.camera->position, Vec3(3, -7, 2));
        EXPECT_EQ(world.camera->rotation, c.rotation);
    }
}

}  // namespace
