// A pause stops the race and nothing else: a lap with ten seconds of pause in
// it takes exactly as long as the same lap driven straight through, and the
// picture stands still for as long as the pause lasts.
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>
#include "autopilot/Autopilot.h"
#include "autopilot/ShippedLevelWorld.h"
#include "game/FakeInput.h"
#include "game/HudTexts.h"
#include "game/Keys.h"
#include "game/LapTiming.h"
#include "game/Pause.h"
#include "game/Update.h"
#include "drawables/Text.h"
#include "game/RenderFrame.h"

namespace {

constexpr double pauseSeconds = 10.0;
// Far enough into the lap that the snail is going fast round the first bends.
constexpr double pauseIntoLap = 15.0;
constexpr Autopilot::Limits pace{70.0f, 35.0f};

// The ways a pause begins and ends, as the key handler and the window's
// callbacks make them.
struct PauseWay {
    const char* what;
    std::function<void(World&)> pause;
    std::function<void(World&)> resume;
};

const PauseWay pKey{"P", [](World& w) { onKey(w, 'P', GLFW_PRESS); }, [](World& w) { onKey(w, 'P', GLFW_PRESS); }};
const PauseWay pauseKey{"the Pause key", [](World& w) { onKey(w, GLFW_KEY_PAUSE, GLFW_PRESS); },
                        [](World& w) { onKey(w, GLFW_KEY_PAUSE, GLFW_PRESS); }};
const PauseWay focusLost{"the window losing its focus", [](World& w) { pauseForWindow(w); },
                         [](World& w) { windowBack(w); }};

class PauseTest : public ShippedLevelTest {
protected:
    void setUpWithContext() override
    {
        ShippedLevelTest::setUpWithContext();
        startRun();
    }

    // A fresh world whose snail sits on its start mark, as after start-up.
    void startRun()
    {
        fresh();
        input.held.clear();
        frame(1.0 / 60.0);  // the start-up restart puts the snail on its mark
        line = std::make_unique<CentreLine>(world->drawable(world->trackIndex), snailPosition(*world),
                                            snailForward(*world));
    }

    void frame(double dt)
    {
        input.now += dt;
        updateWorld(*world, Vec3(0.0f), Vec3(0.0f), dt);
    }

    // What a pause must leave as it was.
    struct Frozen {
        int64_t tick;
        Vec3 snail;
        double turbo;
        double lapTime;
        std::string clock;

        static Frozen of(const World& w)
        {
            return {w.tickCount, snailPosition(w), w.turboReserve, w.lapTime, w.text(TimeText).text};
        }
    };

    // Drives from the start through the end of the first lap in frames of dt
    // and returns the lap's time. With a pause way, the lap is paused for ten
    // seconds of frames after pauseIntoLap seconds of it; the autopilot's last
    // keys (the turbo among them, at times) stay held all the while.
    double firstLap(double dt, const PauseWay* way)
    {
        Autopilot pilot(*line, input, pace);
        AutopilotTicks ticks(pilot);
        bool paused = false;
        for (double t = 0.0; world->lapCount < 2; t += dt) {
            if (t > 600.0) {
                ADD_FAILURE() << "no lap after 10 minutes";
                return -1.0;
            }
            if (way && !paused && world->lapCount == 1 && world->lapTime >= pauseIntoLap) {
                paused = true;
                pauseFor(*way, dt);
            }
            frame(dt);
            EXPECT_EQ(world->rescue.count, 0) << "a rescue would make the runs differ";
        }
        EXPECT_EQ(paused, way != nullptr);
        return world->lastLapTime;
    }

    void pauseFor(const PauseWay& way, double dt)
    {
        SCOPED_TRACE(way.what);
        way.pause(*world);
        ASSERT_TRUE(world->paused);
        const Frozen before = Frozen::of(*world);
        for (double t = 0.0; t < pauseSeconds; t += dt) {
            frame(dt);
            const Frozen now = Frozen::of(*world);
            ASSERT_EQ(now.tick, before.tick) << "a tick ran while paused";
            ASSERT_EQ(now.snail, before.snail);
            ASSERT_EQ(now.turbo, before.turbo);
            ASSERT_EQ(now.lapTime, before.lapTime);
            ASSERT_EQ(now.clock, before.clock);
            ASSERT_EQ(world->text(MessageText).text, pauseText);
        }
        way.resume(*world);
        ASSERT_FALSE(world->paused);
    }

    FakeInput input;
    std::unique_ptr<CentreLine> line;
};

TEST_F(PauseTest, TenSecondsOfPauseLeaveTheLapTimeAsItWas)
{
    const struct {
        double dt;
        const PauseWay* way;
    } runs[] = {
        {1.0 / 60.0, &pKey},
        {1.0 / 60.0, &pauseKey},
        {1.0 / 60.0, &focusLost},
        {1.0 / 5.0, &pKey},  // frames of several ticks: the pause falls between two of them
    };
    double straight60 = 0.0, straight5 = 0.0;
    for (double dt : {1.0 / 60.0, 1.0 / 5.0}) {
        startRun();
        (dt < 0.1 ? straight60 : straight5) = firstLap(dt, nullptr);
    }
    ASSERT_GT(straight60, 20.0) << "the reference lap was not driven";
    std::printf("first lap without a pause: %.4f s (1/60 s frames), %.4f s (1/5 s frames)\n", straight60, straight5);

    for (const auto& run : runs) {
        SCOPED_TRACE(std::string(run.way->what) + ", frames of " + std::to_string(run.dt) + " s");
        startRun();
        const double paused = firstLap(run.dt, run.way);
        EXPECT_EQ(paused, run.dt < 0.1 ? straight60 : straight5);
    }
}

// A pause the player chose outlasts the window's: the window coming back
// after a focus loss does not end it.
TEST_F(PauseTest, TheWindowComingBackEndsOnlyItsOwnPause)
{
    const struct {
        const char* what;
        std::function<void(World&)> steps;
        bool pausedAfter;
    } cases[] = {
        {"P, focus lost, focus back", [](World& w) { onKey(w, 'P', GLFW_PRESS); pauseForWindow(w); windowBack(w); }, true},
        {"focus lost, P, focus back", [](World& w) { pauseForWindow(w); onKey(w, 'P', GLFW_PRESS); windowBack(w); }, false},
        {"focus lost, focus back", [](World& w) { pauseForWindow(w); windowBack(w); }, false},
        {"focus lost, P twice, focus back",
         [](World& w) { pauseForWindow(w); onKey(w, 'P', GLFW_PRESS); onKey(w, 'P', GLFW_PRESS); windowBack(w); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world->paused = world->pausedForWindow = false;
        c.steps(*world);
        EXPECT_EQ(world->paused, c.pausedAfter);
    }
}

// The frames drawn while paused, read back from the screen, are one and the
// same picture, even with Up and the turbo held and the blur on when the
// pause began; going on, the picture moves again.
TEST_F(PauseTest, ThePictureStandsStillWhilePaused)
{
    constexpr double dt = 1.0 / 60.0;
    auto draw = [&] {
        frame(dt);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderFrame(*world, dt);
        std::vector<unsigned char> pixels(1024 * 768 * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    auto differing = [](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        size_t count = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return count;
    };

    input.hold(GLFW_KEY_UP);
    input.hold(GLFW_KEY_LEFT_CONTROL);
    for (int i = 0; i < 60; ++i)
        frame(dt);
    const auto driving1 = draw();
    const auto driving2 = draw();
    ASSERT_TRUE(world->turboActive) << "the blur should be on when the pause begins";
    ASSERT_GT(differing(driving1, driving2), 1000u) << "the picture does not even move while driving";

    onKey(*world, 'P', GLFW_PRESS);
    const auto pausedFirst = draw();
    EXPECT_EQ(world->text(MessageText).text, pauseText);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto pausedNow = draw();
        EXPECT_EQ(differing(pausedNow, pausedFirst), 0u);
    }

    onKey(*world, 'P', GLFW_PRESS);
    draw();
    EXPECT_GT(differing(draw(), pausedFirst), 1000u) << "the picture stayed after going on";
}

}  // namespace
