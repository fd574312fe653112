// Start-up failures of the real binary: the message on standard error, in the
// game's Latin-1, and exit code 1.
#include <gtest/gtest.h>
#include "e2e/GameProcess.h"
#include "support/FixtureLevel.h"
#include "support/TempDir.h"

namespace {

TEST(StartUpFailure, WithoutAUsableDisplayTheWindowCannotBeOpened)
{
    TempDir dir, logs;
    FixtureLevel().write(dir);
    // A display number no X server listens on.
    ChildProcess game({KR_GAME_BINARY}, dir.path, ":4093", logs.path / "stdout", logs.path / "stderr");
    EXPECT_EQ(game.wait(60.0), 1);
    const std::string err = readFile(logs.path / "stderr");
    // The o-umlaut is the single byte 0xF6, as everything the game prints.
    EXPECT_NE(err.find("Glfw Fenster konnte nicht ge\xf6" "ffnet werden.\n"), std::string::npos) << err;
    EXPECT_EQ(readFile(logs.path / "stdout"), "Initialisierung fehlgeschlagen\n");
}

}  // namespace
