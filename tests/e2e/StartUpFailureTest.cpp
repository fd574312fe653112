// Start-up failures of the real binary: the message on standard error and
// exit code 1.
#include <gtest/gtest.h>
#include "e2e/GameProcess.h"
#include "support/FixtureLevel.h"
#include "support/TempDir.h"
#include "support/BuildPaths.h"

namespace {

TEST(StartUpFailure, WithoutAUsableDisplayTheWindowCannotBeOpened)
{
    // The message in the player's encoding: the single byte 0xF6 for the
    // o-umlaut without a locale, as everything the game prints, UTF-8 for a
    // UTF-8 locale.
    const struct {
        const char* what;
        Environment environment;
        std::string line;
    } cases[] = {
        {"no locale", {}, "Glfw Fenster konnte nicht ge\xf6" "ffnet werden.\n"},
        {"C.UTF-8", {{"LANG", "C.UTF-8"}}, "Glfw Fenster konnte nicht ge\xc3\xb6" "ffnet werden.\n"},
        {"LC_ALL=C over a UTF-8 LANG", {{"LANG", "C.UTF-8"}, {"LC_ALL", "C"}},
         "Glfw Fenster konnte nicht ge\xf6" "ffnet werden.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, logs;
        FixtureLevel().write(dir);
        // A display number no X server listens on.
        ChildProcess game({gameProgram()}, dir.path, ":4093", logs.path / "stdout", logs.path / "stderr",
                          c.environment);
        EXPECT_EQ(game.wait(60.0), 1);
        EXPECT_EQ(readFile(logs.path / "stderr"), c.line);
        EXPECT_EQ(readFile(logs.path / "stdout"), "Initialisierung fehlgeschlagen\n");
    }
}

}  // namespace
