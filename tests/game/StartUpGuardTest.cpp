// What a failed start-up prints, and where: the level readers' own messages as they are,
// anything else as "Unbekannter Fehler"; always exit code 1.
#include <gtest/gtest.h>
#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include "game/StartUpGuard.h"

namespace {

// initGame returns true for failure, the reverse of the usual sense, so false leads to exit code
// 0.
struct StartUpCase {
    const char* what;
    std::function<bool()> initGame;
    int exitCode;
    const char* out;
    const char* err;
};

// The throwing lambdas spell out bool because their bodies return nothing to deduce it from.
// Thrown failures write only to err, a reported one only to out. The out_of_range row shows that
// even a standard exception's own text isn't printed.
const StartUpCase startUpCases[] = {
    {"success", [] { return false; }, 0, "Init done.\n", ""},
    {"reported failure", [] { return true; }, 1, "Initialisierung fehlgeschlagen\n", ""},
    {"C string", []() -> bool { throw "Unable to open file"; }, 1, "", "Unable to open file\n"},
    {"std::string", []() -> bool { throw std::string("Fehler: Textur a.tga konnte nicht geladen werden."); }, 1, "",
     "Fehler: Textur a.tga konnte nicht geladen werden.\n"},
    {"out of memory", []() -> bool { throw std::bad_alloc(); }, 1, "", "Unbekannter Fehler\n"},
    {"library exception", []() -> bool { throw std::out_of_range("vector"); }, 1, "", "Unbekannter Fehler\n"},
    {"not an exception class", []() -> bool { throw 42; }, 1, "", "Unbekannter Fehler\n"},
};

TEST(StartUpGuard, EveryFailureEndsWithItsMessageAndExitCodeOne)
{
    for (const StartUpCase& c : startUpCases) {
        // Fresh streams for each row, so the comparisons below cover everything that this one call
        // wrote.
        std::ostringstream out, err;
        EXPECT_EQ(guardedStartUp(c.initGame, out, err), c.exitCode) << c.what;
        EXPECT_EQ(out.str(), c.out) << c.what;
        EXPECT_EQ(err.str(), c.err) << c.what;
    }
}

}  // namespace
