/*
 * Runs loadGamepadMappings on real files in a temporary folder and checks both the returned
 * MappingLoad and the messages it prints. The fixture starts GLFW before a test and shuts it down
 * afterwards. Damaged content must be counted or reported while the load still returns normally.
 */
#include <gtest/gtest.h>
#include <GLFW/glfw3.h>
#include "input/Gamepads.h"
#include "support/CaptureStreams.h"
#include "support/TempDir.h"

namespace {

// GLFW's joystick code needs glfwInit, which needs a display.
class GamepadMappingFile : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no mapping is loaded without
    // GLFW.
    void SetUp() override { ASSERT_TRUE(glfwInit()) << "GLFW could not start; is DISPLAY set (Xvfb)?"; }
    void TearDown() override { glfwTerminate(); }
    TempDir dir;
};

// Ends in a newline, so that text appended after it starts a line of its own.
const char* const validLine =
    "03000000de0000001234000001000000,Kriechrennen Testpad,a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,"
    "leftx:a0,lefty:a1,lefttrigger:a2,righttrigger:a5,dpleft:h0.8,dpright:h0.2,platform:Linux,\n";

TEST_F(GamepadMappingFile, MappingsAreReadAndDamageIsReportedNeverFatal)
{
    // The string with binary bytes gives its length, 11, because it starts with a zero byte and
    // would otherwise be empty. In the last case the file is one byte over the limit, so it is
    // found but not read; its message holds the ß as the single Latin-1 byte 0xDF.
    const struct {
        const char* what;
        std::string contents;  // empty: no file
        bool found, read;
        int rejected;
        const char* out;  // expected in standard output ("" for nothing)
        const char* err;  // expected in standard error ("" for nothing)
    } cases[] = {
        {"no file", "", false, false, 0, "", ""},
        {"one mapping", validLine, true, true, 0, "Gamepad-Zuordnungen geladen", ""},
        {"comments and blank lines", std::string("# Kommentar\n\n") + validLine, true, true, 0,
         "Gamepad-Zuordnungen geladen", ""},
        {"a broken line among good ones", std::string(validLine) + "0300,zu kurz,a:b0\n" + validLine, true, true, 1,
         "", "1 fehlerhafte Gamepad-Zuordnung(en)"},
        {"binary bytes before a mapping", std::string("\x00\xff\x12garbage\x00", 11) + validLine, true, true, 0,
         "Gamepad-Zuordnungen geladen", ""},
        {"too large", std::string(largestMappingFile + 1, '#'), true, false, 0, "",
         "ist zu gro\xdf oder nicht lesbar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (dir.path / "gamecontrollerdb.txt").string();
        // The folder is shared by the cases, so the file of the previous one has to go; removing a
        // file that does not exist is no error.
        std::filesystem::remove(path);
        if (!c.contents.empty())
            dir.write("gamecontrollerdb.txt", c.contents);
        CaptureStreams capture;
        const MappingLoad load = loadGamepadMappings(path);
        EXPECT_EQ(load.found, c.found);
        EXPECT_EQ(load.read, c.read);
        EXPECT_EQ(load.rejected, c.rejected);
        // Searching for "" succeeds at position 0, so for an empty expectation this line and the
        // next prove nothing. The two conditions below cover those cases.
        EXPECT_NE(capture.stdoutText().find(c.out), std::string::npos) << capture.stdoutText();
        EXPECT_NE(capture.stderrText().find(c.err), std::string::npos) << capture.stderrText();
        if (!*c.out) {
            EXPECT_EQ(capture.stdoutText().find("geladen"), capture.stdoutText().npos) << capture.stdoutText();
        }
        if (!*c.err) {
            EXPECT_EQ(capture.stderrText(), "");
        }
    }
}

TEST_F(GamepadMappingFile, AFolderInItsPlaceIsReportedNotRead)
{
    // A folder of that name exists as a path but cannot be read as a file; the message has to name
    // it.
    std::filesystem::create_directory(dir.path / "gamecontrollerdb.txt");
    CaptureStreams capture;
    const MappingLoad load = loadGamepadMappings((dir.path / "gamecontrollerdb.txt").string());
    EXPECT_FALSE(load.read);
    EXPECT_NE(capture.stderrText().find("gamecontrollerdb.txt"), std::string::npos);
}

}  // namespace
