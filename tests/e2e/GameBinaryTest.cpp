#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include "e2e/CloseWindow.h"
#include "e2e/GameProcess.h"
#include "support/FixtureLevel.h"
#include "support/TempDir.h"
#include "support/BuildPaths.h"

// The real game binary on its own X server, driven with xdotool.
namespace {

namespace fs = std::filesystem;

const char* const startUpLines =
    "Init done.\n\nKriechrennen\n------------\nAnleitung siehe doc/doku.pdf\n\nLos gehts ...\n\n";
const char* const lastLine = "Spiel beendet!\n";
// Track 1's physics mesh, announced in scene order: no trees, no snail, sky or HUD.
const char* const physicsLines =
    "Adding track to Bullet\nAdding randstein to Bullet\nAdding ziellinie to Bullet\n"
    "Adding wiese to Bullet\nAdding strand to Bullet\nAdding meer to Bullet\n"
    "Adding leitplanke to Bullet\nAdding zielbogen to Bullet\nAdding felsen to Bullet\n"
    "Adding kollision to Bullet\n";

// The game renders a few frames per second here; start-up takes a few seconds.
const double startUpSeconds = 90.0;
const double quitSeconds = 30.0;

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The shipped level: these tests are about the game as it is played, so a
// missing level is a failure, not a reason to play another one.
fs::path shippedLevel()
{
    const fs::path repo = sourceFolder();
    EXPECT_TRUE(fs::exists(repo / "Scene/track1.scene")) << "the shipped level is missing in " << repo;
    return repo;
}

// Two idle frames of the resting snail differ in a couple of pixels on its
// shell (the chassis never sleeps), and a camera rebuilt after a restart
// shades a few hundred pixels one or two steps apart: up to this many pixels,
// each by more than a few steps, counts as the same picture.
constexpr long samePicture = 32;
constexpr int roundOff = 8;
// An option that works changes far more than that.
constexpr long changedPicture = 500;
// Waits for a picture: generous, the software renderer draws a frame or two a
// second on a busy machine.
constexpr double pictureSeconds = 60.0;
// Frames a picture must stay the same to count as settled (about four seconds
// of play at the frame rate here), and frames between the control pair.
constexpr long settleFrames = 20;
constexpr long controlFrames = 10;
// The track's name at the start shows this long (three seconds), with a margin.
constexpr double trackNameSeconds = 4.0;
// Where the centred status message appears: masked so that only the option's
// own effect counts.
const PixelRect messageBand{0, 324, 1024, 444};
// Where "Obj. Count: ..." is written (left, a fifth from the top).
const PixelRect objectCountText{0, 190, 520, 270};

// A session whose snail has come to rest on its start mark, with that
// picture taken twice: the control pair that every option is compared with.
class GameBinaryAtRest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.startPlaying(startUpSeconds)) << session.out() << session.err();
        Screenshot first;
        ASSERT_TRUE(session.waitForPicture(startUpSeconds, [](const Screenshot& shot, const Screenshot&) { return drawn(shot); },
                                           first))
            << "the game never drew: " << session.savePng(first, "undrawn");
        // The track's name stands in the middle for the first three seconds.
        std::this_thread::sleep_for(std::chrono::duration<double>(trackNameSeconds));
        // The snail drops onto the road and its suspension settles first; a
        // picture counts as settled when it stays the same for a run of frames.
        Screenshot candidate;
        ASSERT_TRUE(session.waitForStillPicture(settleFrames, startUpSeconds, candidate, samePicture, roundOff))
            << "the idle picture never came to rest: " << session.savePng(candidate, "unsettled");
        rest = candidate;
        // The control pair: later idle frames must match, or no comparison below means anything.
        ASSERT_TRUE(session.waitForFrames(controlFrames, pictureSeconds)) << "the game stopped drawing";
        const Screenshot again = session.shot();
        ASSERT_LE(differingPixels(again, rest, {}, roundOff), samePicture)
            << "idle control pair differs: " << session.savePng(rest, "idle-1") << " "
            << session.savePng(again, "idle-2");
    }

    // Whether the game has drawn into the window: the sky alone is not black.
    static bool drawn(const Screenshot& shot)
    {
        if (shot.empty())
            return false;
        size_t black = 0;
        for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3)
            black += shot.rgb[i] == 0 && shot.rgb[i + 1] == 0 && shot.rgb[i + 2] == 0;
        return black < shot.rgb.size() / 3 / 2;
    }

    void TearDown() override
    {
        session.send("key Escape");
        EXPECT_EQ(session.game.wait(quitSeconds), 0);
        const std::string out = session.out(), err = session.err();
        EXPECT_TRUE(endsWith(out, lastLine)) << out.substr(out.size() > 300 ? out.size() - 300 : 0);
        // The bind bookkeeping and the shader messages go to standard output, GL errors to standard error.
        for (const char* unwanted : {"gebunden", "Shader compilation failed", "Shader linking failed"})
            EXPECT_EQ(out.find(unwanted), std::string::npos) << unwanted;
        EXPECT_EQ(err.find("GL: "), std::string::npos) << err;
    }

    // Waits until the picture differs from `reference` outside the masked parts.
    bool waitUntilChanged(const Screenshot& reference, Screenshot& now,
                          const std::vector<PixelRect>& masked = {messageBand})
    {
        const auto changed = [&](const Screenshot& shot, const Screenshot&) {
            return differingPixels(shot, reference, masked, roundOff) > changedPicture;
        };
        return session.waitForPicture(pictureSeconds, changed, now);
    }

    // Waits until the picture is `reference` again, outside the masked parts.
    bool waitUntilSame(const Screenshot& reference, Screenshot& now,
                       const std::vector<PixelRect>& masked = {messageBand})
    {
        const auto same = [&](const Screenshot& shot, const Screenshot&) {
            return differingPixels(shot, reference, masked, roundOff) <= samePicture;
        };
        return session.waitForPicture(pictureSeconds, same, now);
    }

    GameSession session{shippedLevel()};
    Screenshot rest;
};

TEST(GameBinaryTest, QuitsWithItsLastLineOnEscapeQAndTheCloseButton)
{
    const fs::path level = shippedLevel();
    const struct {
        const char* how;
        std::function<void(GameSession&)> quit;
    } cases[] = {
        {"Escape", [](GameSession& s) { s.send("key Escape"); }},
        {"Q", [](GameSession& s) { s.send("key q"); }},
        {"close button",
         [](GameSession& s) { ASSERT_TRUE(sendCloseRequest(s.xserver.display, std::stoul(s.window))); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        GameSession session(level);
        ASSERT_TRUE(session.startPlaying(startUpSeconds)) << session.out() << session.err();
        EXPECT_EQ(session.xserver.run("xdotool getwindowname " + session.window), "TQ7NP - Kriechrennen\n");
        c.quit(session);
        EXPECT_EQ(session.game.wait(quitSeconds), 0);
        const std::string out = session.out();
        EXPECT_NE(out.find(startUpLines), std::string::npos) << out;
        EXPECT_NE(out.find(physicsLines), std::string::npos) << out;
        EXPECT_LT(out.find(physicsLines), out.find(startUpLines));
        EXPECT_TRUE(endsWith(out, lastLine)) << out.substr(out.size() > 300 ? out.size() - 300 : 0);
    }
}

// Each option, switched on, changes the resting picture; switched back, the
// picture is the resting one again. (M, the snail's deformation, leans the
// shell with speed only: at rest it shows nothing, and the update tests cover it.)
TEST_F(GameBinaryAtRest, EachOptionKeyChangesThePictureAndItsLastPressRestoresIt)
{
    const struct {
        const char* what;
        std::function<void(GameSession&)> on;
        std::function<void(GameSession&)> off;
    } options[] = {
        {"F2 frames per second", [](GameSession& s) { s.send("key F2"); }, [](GameSession& s) { s.send("key F2"); }},
        {"F3 wireframe", [](GameSession& s) { s.send("key F3"); }, [](GameSession& s) { s.send("key F3"); }},
        {"F4 nearest texels", [](GameSession& s) { s.send("key F4"); }, [](GameSession& s) { s.send("key F4"); }},
        {"F5 mip-mapping off, then nearest, back to linear", [](GameSession& s) { s.send("key F5"); },
         [](GameSession& s) { s.send("key F5 F5"); }},
        {"F9 alpha blending off", [](GameSession& s) { s.send("key F9"); }, [](GameSession& s) { s.send("key F9"); }},
        {"V physics shapes", [](GameSession& s) { s.send("key v"); }, [](GameSession& s) { s.send("key v"); }},
        {"B bounding boxes", [](GameSession& s) { s.send("key b"); }, [](GameSession& s) { s.send("key b"); }},
        {"O object count", [](GameSession& s) { s.send("key o"); }, [](GameSession& s) { s.send("key o"); }},
        {"L daylight cycle", [](GameSession& s) { s.send("key l"); }, [](GameSession& s) { s.send("key l"); }},
        {"C free camera, moved back",
         [](GameSession& s) {
             s.send("key c");
             s.hold("s", 2.0);
         },
         [](GameSession& s) { s.send("key c"); }},
    };
    for (const auto& option : options) {
        SCOPED_TRACE(option.what);
        Screenshot now;
        option.on(session);
        EXPECT_TRUE(waitUntilChanged(rest, now)) << "no change: " << session.savePng(now, "unchanged");
        option.off(session);
        EXPECT_TRUE(waitUntilSame(rest, now)) << "not restored: " << session.savePng(now, "unrestored");
    }
}

// Frustum culling only saves work: switching it off draws more objects, as
// the object count says, and the same picture.
TEST_F(GameBinaryAtRest, CullingOffChangesTheObjectCountButNotThePicture)
{
    Screenshot counted, culledOff;
    session.send("key o");
    ASSERT_TRUE(waitUntilChanged(rest, counted)) << session.savePng(counted, "no-count");
    session.send("key F8");
    // Only the count may change: everything but its text is masked here.
    const std::vector<PixelRect> allButTheCount{{0, 0, 1024, 190}, {0, 270, 1024, 768}, {520, 0, 1024, 768}};
    ASSERT_TRUE(waitUntilChanged(counted, culledOff, allButTheCount))
        << "the object count did not change: " << session.savePng(culledOff, "same-count");
    EXPECT_LE(differingPixels(culledOff, counted, {messageBand, objectCountText}, roundOff), samePicture)
        << "culling changed the picture: " << session.savePng(counted, "culled") << " "
        << session.savePng(culledOff, "unculled");
    session.send("key F8 o");
    Screenshot back;
    EXPECT_TRUE(waitUntilSame(rest, back)) << session.savePng(back, "culling-not-restored");
}

// Driving moves the snail off its mark; R puts it back and clears the lap
// clock, so the picture is the resting one again.
TEST_F(GameBinaryAtRest, RRestartsOnTheStartMarkAfterDriving)
{
    Screenshot now;
    session.hold("Up", 3.0);
    ASSERT_TRUE(waitUntilChanged(rest, now)) << "the snail did not move: " << session.savePng(now, "not-driven");
    session.send("key r");
    EXPECT_TRUE(waitUntilSame(rest, now)) << "not back on the start mark: " << session.savePng(now, "not-restarted")
                                          << " (at rest before: " << session.savePng(rest, "rest") << ", "
                                          << differingPixels(now, rest, {messageBand}, roundOff) << " pixels differ)";
}

// '-' and '.' are held to tune the shadow's polygon offset by eye: every
// frame one of them is down moves it by a tenth and prints the new value.
TEST_F(GameBinaryAtRest, PolygonOffsetKeysMoveTheOffsetByATenthAFrame)
{
    auto offsets = [&] {
        std::vector<double> values;
        std::istringstream lines(session.out());
        const std::string key = "polygonoffsetA: ";
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(key, 0) == 0)
                values.push_back(std::stod(line.substr(key.size())));
        return values;
    };
    auto waitForLines = [&](size_t count) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(pictureSeconds);
        while (offsets().size() < count && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return offsets();
    };
    ASSERT_TRUE(offsets().empty());
    session.hold("minus", 1.0);
    ASSERT_FALSE(waitForLines(1).empty()) << "'-' printed no offset";
    session.hold("period", 1.0);
    // Down from the start value 4.7 a tenth a line while '-' is held, then up
    // a tenth a line while '.' is: a run of falls followed by a run of rises.
    std::vector<double> all = waitForLines(1);
    double previous = 4.7;
    size_t falls = 0, rises = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(pictureSeconds);
    while (rises == 0 && std::chrono::steady_clock::now() < end) {
        all = waitForLines(falls + rises + 1);
        for (size_t i = falls + rises; i < all.size(); ++i, previous = all[i - 1]) {
            const double step = all[i] - previous;
            if (rises == 0 && std::fabs(step + 0.1) < 1e-4)
                ++falls;
            else if (std::fabs(step - 0.1) < 1e-4)
                ++rises;
            else
                FAIL() << "offset line " << i << " moves by " << step;
        }
    }
    EXPECT_GE(falls, 1u) << "'-' did not lower the offset";
    EXPECT_GE(rises, 1u) << "'.' did not raise the offset";
}

TEST(GameBinaryTest, BrokenLevelPrintsItsMessageAndExitsWithOne)
{
    using Level = FixtureLevel;
    // change edits the level before it is written; damage overwrites files afterwards.
    const struct {
        const char* what;
        std::function<void(Level&)> change;
        std::function<void(const TempDir&)> damage;
        const char* message;
    } cases[] = {
        {"missing object", [](Level& l) { l.objects.erase(l.objects.begin() + l.indexOf("track")); }, nullptr,
         "Track Object nicht gefunden"},
        {"road renamed",
         [](Level& l) {
             Level::Object& road = l.objects[size_t(l.indexOf("track"))];
             road.name = "strasse";
             road.material = "track";
         },
         nullptr, "Track Object nicht gefunden"},
        {"missing light", [](Level& l) { l.lights.pop_back(); }, nullptr, "Lamp1 Licht nicht gefunden"},
        {"broken material", nullptr,
         [](const TempDir& d) { d.write("Materials/plain.material", Level::crlf({"pa 1 2 3"})); },
         "Could not read Attrib"},
        {"broken mesh", nullptr, [](const TempDir& d) { d.write("Objects/track.obj", Level::crlf({"f 1/1/1 2/2/2"})); },
         "Could not read Face"},
        {"broken scene", nullptr,
         [](const TempDir& d) { d.write("Scene/track1.scene", Level().sceneText() + "amb 0.5 0.5\r\n"); },
         "Could not read Attrib"},
        {"missing scene", nullptr, [](const TempDir& d) { fs::remove(d.path / "Scene/track1.scene"); },
         "Unable to open file"},
        {"missing texture", nullptr,
         [](const TempDir& d) { d.write("Materials/hud.material", Level::material("missing.tga")); },
         "Fehler: Textur Textures/missing.tga konnte nicht geladen werden."},
    };
    XvfbServer xserver;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, logs;
        Level level;
        if (c.change)
            c.change(level);
        level.write(dir);
        if (c.damage)
            c.damage(dir);
        ChildProcess game({gameProgram()}, dir.path, xserver.display, logs.path / "stdout", logs.path / "stderr");
        EXPECT_EQ(game.wait(startUpSeconds), 1);
        EXPECT_EQ(readFile(logs.path / "stderr"), std::string(c.message) + "\n");
        const std::string out = readFile(logs.path / "stdout");
        EXPECT_EQ(out.find("Init done."), std::string::npos) << out;
        EXPECT_EQ(out.find("Kriechrennen"), std::string::npos) << out;
    }
}

}  // namespace
