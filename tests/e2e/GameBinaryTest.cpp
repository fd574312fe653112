#include <gtest/gtest.h>
#include <functional>
#include "e2e/CloseWindow.h"
#include "e2e/GameProcess.h"
#include "support/FixtureLevel.h"
#include "support/TempDir.h"

// The real game binary on its own X server, driven with xdotool.
namespace {

namespace fs = std::filesystem;

const char* const startUpLines =
    "Init done.\n\nKriechrennen\n------------\nAnleitung siehe doc/doku.pdf\n\nLos gehts ...\n\n";
const char* const lastLine = "Spiel beendet!\n";

// The game renders a few frames per second here; start-up takes a few seconds.
const double startUpSeconds = 90.0;
const double quitSeconds = 30.0;

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The shipped level when there is one, else the fixture level.
class LevelFolder {
public:
    LevelFolder()
    {
        const fs::path repo = KR_SOURCE_DIR;
        if (fs::exists(repo / "Scene/track1.scene")) {
            path = repo;
            return;
        }
        FixtureLevel().write(fixture);
        path = fixture.path;
    }
    fs::path path;

private:
    TempDir fixture;
};

class GameSession {
public:
    explicit GameSession(const fs::path& levelDir)
        : game({KR_GAME_BINARY}, levelDir, xserver.display, logs.path / "stdout", logs.path / "stderr")
    {
    }

    std::string out() const { return readFile(logs.path / "stdout"); }
    std::string err() const { return readFile(logs.path / "stderr"); }

    // Waits for the banner and the window, then gives the window the keyboard.
    bool startPlaying()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(startUpSeconds);
        while (std::chrono::steady_clock::now() < end && game.running()) {
            if (out().find("Los gehts ...") != std::string::npos) {
                window = xserver.run("xdotool search --name Kriechrennen");
                if (!window.empty()) {
                    window = window.substr(0, window.find('\n'));
                    xserver.run("timeout 10 xdotool windowfocus --sync " + window);
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

    void send(const std::string& xdotoolArgs) { xserver.run("xdotool " + xdotoolArgs); }

    void hold(const std::string& key, double seconds)
    {
        send("keydown " + key);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        send("keyup " + key);
    }

    // Mean and standard deviation of the window's pixels, one figure per channel.
    std::string pixelStatistics()
    {
        const fs::path shot = logs.path / ("shot" + std::to_string(shots.size()) + ".png");
        xserver.run("import -window root -crop 1024x768+0+0 " + shot.string());
        shots.push_back(shot);
        return xserver.run("convert " + shot.string() + " -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b] "
                                                         "%[fx:standard_deviation]' info:");
    }

    TempDir logs;
    XvfbServer xserver;
    ChildProcess game;
    std::string window;
    std::vector<fs::path> shots;
};

TEST(GameBinaryTest, QuitsWithItsLastLineOnEscapeQAndTheCloseButton)
{
    LevelFolder level;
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
        GameSession session(level.path);
        ASSERT_TRUE(session.startPlaying()) << session.out() << session.err();
        EXPECT_EQ(session.xserver.run("xdotool getwindowname " + session.window), "TQ7NP - Kriechrennen\n");
        c.quit(session);
        EXPECT_EQ(session.game.wait(quitSeconds), 0);
        const std::string out = session.out();
        EXPECT_NE(out.find(startUpLines), std::string::npos) << out;
        EXPECT_TRUE(endsWith(out, lastLine)) << out.substr(out.size() > 300 ? out.size() - 300 : 0);
    }
}

TEST(GameBinaryTest, KeysChangeThePicture)
{
    LevelFolder level;
    GameSession session(level.path);
    ASSERT_TRUE(session.startPlaying()) << session.out() << session.err();
    std::this_thread::sleep_for(std::chrono::seconds(3));

    // Each step changes something the camera sees: the snail drives off, the
    // object count appears, the sun moves, the camera stops following.
    const struct {
        const char* what;
        std::function<void(GameSession&)> act;
    } steps[] = {
        {"driving", [](GameSession& s) { s.hold("Up", 4.0); }},
        {"culling off and object count", [](GameSession& s) { s.send("key F8 o"); }},
        {"daylight cycle", [](GameSession& s) { s.send("key l"); }},
        {"free camera, moved back", [](GameSession& s) {
             s.send("key c");
             s.hold("s", 2.0);
         }},
    };
    std::string before = session.pixelStatistics();
    ASSERT_FALSE(before.empty()) << "no screenshot";
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(session);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const std::string after = session.pixelStatistics();
        EXPECT_NE(after, before);
        before = after;
    }

    session.send("key Escape");
    EXPECT_EQ(session.game.wait(quitSeconds), 0);
    EXPECT_TRUE(endsWith(session.out(), lastLine));
    EXPECT_EQ(session.err().find("gebunden"), std::string::npos) << session.err();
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
        ChildProcess game({KR_GAME_BINARY}, dir.path, xserver.display, logs.path / "stdout", logs.path / "stderr");
        EXPECT_EQ(game.wait(startUpSeconds), 1);
        EXPECT_EQ(readFile(logs.path / "stderr"), std::string(c.message) + "\n");
        const std::string out = readFile(logs.path / "stdout");
        EXPECT_EQ(out.find("Init done."), std::string::npos) << out;
        EXPECT_EQ(out.find("Kriechrennen"), std::string::npos) << out;
    }
}

}  // namespace
