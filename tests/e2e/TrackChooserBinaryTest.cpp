// The real game's track chooser, driven with xdotool: Escape in the chooser
// goes back to the race instead of quitting, and Enter drives on the chosen track.
#include <gtest/gtest.h>
#include "e2e/GameProcess.h"
#include "support/BuildPaths.h"

namespace {

const double startUpSeconds = 90.0;
const double quitSeconds = 30.0;
// The software renderer draws a frame or two a second on a busy machine.
constexpr double frameSeconds = 60.0;
// The frames after a key the game must keep drawing to show it went on.
constexpr long framesAfterKey = 5;

std::filesystem::path repository() { return sourceFolder(); }

bool waitForLine(GameSession& session, const std::string& line, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end && session.game.running()) {
        if (session.out().find(line) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return session.out().find(line) != std::string::npos;
}

// Presses a key and waits for the frames after it.
void press(GameSession& session, const std::string& key)
{
    session.send("key " + key);
    ASSERT_TRUE(session.waitForFrames(framesAfterKey, frameSeconds))
        << "the game stopped drawing after " << key << ":\n" << session.out() << session.err();
}

TEST(TrackChooserBinary, EscapeGoesBackAndEnterDrivesOnTheChosenTrack)
{
    GameSession session{repository()};
    ASSERT_TRUE(session.startPlaying(startUpSeconds)) << session.out() << session.err();
    ASSERT_TRUE(session.waitForFrames(2, frameSeconds));

    for (const char* key : {"Tab", "Escape", "Tab", "q", "minus", "period", "Tab"})
        press(session, key);
    EXPECT_TRUE(session.game.running()) << "Escape or Q in the chooser ended the game";
    EXPECT_EQ(session.out().find("Strecke: "), std::string::npos) << "going back switched the track";
    // The offset keys pressed in the chooser moved nothing, then or once it had closed.
    EXPECT_EQ(session.out().find("polygonoffsetA"), std::string::npos) << session.out();

    for (const char* key : {"Tab", "Down", "Return"})
        press(session, key);
    EXPECT_TRUE(waitForLine(session, "Strecke: Passstrasse\n", frameSeconds)) << session.out() << session.err();
    ASSERT_TRUE(session.waitForFrames(framesAfterKey, frameSeconds)) << "the game stopped after the switch";

    // Back on the first track through the wrap at the bottom, then Escape quits as ever.
    for (const char* key : {"Tab", "Down", "Down", "Down", "Return"})
        press(session, key);
    EXPECT_TRUE(waitForLine(session, "Strecke: Inselrunde\n", frameSeconds)) << session.out() << session.err();
    ASSERT_TRUE(session.waitForFrames(framesAfterKey, frameSeconds)) << "the game stopped after the switch back";
    session.send("key Escape");
    EXPECT_EQ(session.game.wait(quitSeconds), 0);
    const std::string out = session.out();
    EXPECT_EQ(out.substr(out.size() - 15), "Spiel beendet!\n");
    EXPECT_EQ(session.err().find("GL: "), std::string::npos) << session.err();
}

}  // namespace
