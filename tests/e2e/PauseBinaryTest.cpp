// The real game pauses when another window takes the keyboard and goes on
// when it has it back: a driving snail stands still in between, with Up still
// held down, and "Pause" shows in the middle of the picture.
#include <gtest/gtest.h>
#include "e2e/FocusThief.h"
#include "e2e/GameProcess.h"
#include "support/BuildPaths.h"

namespace {

namespace fs = std::filesystem;

const double startUpSeconds = 90.0;
const double quitSeconds = 30.0;
// The software renderer draws a frame or two a second on a busy machine.
constexpr double pictureSeconds = 60.0;
// A frozen picture is frozen within a few frames of the focus loss.
constexpr double freezeSeconds = 10.0;
// A picture that stays this many frames holds still; this many frames of
// driving give the snail speed to keep through the pause.
constexpr long stillFrames = 5;
constexpr long drivingFrames = 10;
// Idle frames differ in a few pixels of the shell; an effect changes far more.
constexpr long samePicture = 32;
constexpr int roundOff = 8;
constexpr long changedPicture = 500;
// Where the centred status message appears.
const PixelRect messageBand{0, 324, 1024, 444};
// Everything but that band.
const std::vector<PixelRect> allButTheMessage{{0, 0, 1024, 324}, {0, 444, 1024, 768}};

class PauseBinary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.startPlaying(startUpSeconds)) << session.out() << session.err();
    }

    void TearDown() override
    {
        focusTheGame();
        session.send("key Escape");
        EXPECT_EQ(session.game.wait(quitSeconds), 0);
        EXPECT_EQ(session.err().find("GL: "), std::string::npos) << session.err();
    }

    // Waits until the picture holds still for `frames` frames and gives that
    // picture; false at the deadline.
    bool stillPicture(Screenshot& still, double deadline = pictureSeconds, long frames = stillFrames)
    {
        return session.waitForStillPicture(frames, deadline, still, samePicture, roundOff);
    }

    bool changedFrom(const Screenshot& reference, Screenshot& now, const std::vector<PixelRect>& masked)
    {
        const auto changed = [&](const Screenshot& shot, const Screenshot&) {
            return differingPixels(shot, reference, masked, roundOff) > changedPicture;
        };
        return session.waitForPicture(pictureSeconds, changed, now);
    }

    bool sameAs(const Screenshot& reference, Screenshot& now)
    {
        const auto same = [&](const Screenshot& shot, const Screenshot&) {
            return differingPixels(shot, reference, {}, roundOff) <= samePicture;
        };
        return session.waitForPicture(pictureSeconds, same, now);
    }

    void focusTheGame() { session.xserver.run("timeout 10 xdotool windowfocus --sync " + session.window); }

    GameSession session{fs::path(sourceFolder())};
};

TEST_F(PauseBinary, LosingTheFocusPausesAndGettingItBackGoesOn)
{
    FocusThief thief(session.xserver.display);
    Screenshot rest, now;
    ASSERT_TRUE(stillPicture(rest)) << "the snail never came to rest: " << session.savePng(rest, "pause-unsettled");

    // Driving: Up stays down on the keyboard for the whole pause.
    session.send("keydown Up");
    ASSERT_TRUE(changedFrom(rest, now, {})) << "the snail did not drive: " << session.savePng(now, "pause-undriven");
    ASSERT_TRUE(session.waitForFrames(drivingFrames, pictureSeconds)) << "the game stopped drawing";
    ASSERT_TRUE(thief.steal()) << "no window could take the focus";
    Screenshot frozen;
    ASSERT_TRUE(stillPicture(frozen, freezeSeconds))
        << "the picture still moves without the focus: " << session.savePng(frozen, "pause-not-frozen");
    session.send("keyup Up");

    // Back in focus the snail rolls on with the speed it had: the pause kept it.
    focusTheGame();
    EXPECT_TRUE(changedFrom(frozen, now, {messageBand}))
        << "still frozen with the focus back: " << session.savePng(now, "pause-not-resumed");

    // From rest, a focus loss adds the text and nothing else; focus back takes it away.
    session.send("key r");
    Screenshot still;
    ASSERT_TRUE(stillPicture(still)) << session.savePng(still, "pause-unsettled-again");
    ASSERT_TRUE(thief.steal());
    Screenshot paused;
    EXPECT_TRUE(changedFrom(still, paused, allButTheMessage))
        << "no \"Pause\" in the middle: " << session.savePng(paused, "pause-no-text");
    EXPECT_LE(differingPixels(paused, still, {messageBand}, roundOff), samePicture)
        << "the picture changed around the text: " << session.savePng(paused, "pause-paused") << " "
        << session.savePng(still, "pause-still");
    focusTheGame();
    EXPECT_TRUE(sameAs(still, now)) << "the text stayed with the focus back: " << session.savePng(now, "pause-text-stays");
}

}  // namespace
