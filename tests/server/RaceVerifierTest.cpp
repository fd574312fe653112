#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <string>
#include "server/RaceVerifier.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

namespace {

std::string shippedFacts()
{
    std::ifstream file(std::string(sourceFolder()) + "/Scene/track1.strecke", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A level the server cannot read is named in one line with the reader's own
// reason, whichever way the reader said it, and the server goes on.
TEST(RaceVerifier, ALevelThatCannotBeReadIsNamedWithItsReason)
{
    const struct {
        const char* what;
        bool facts;  // the shipped track 1's facts beside the scene
        const char* scene;
        const char* line;
    } cases[] = {
        {"no facts", false, "", "Strecke Scene/kaputt.scene nicht ladbar: Streckendaten Scene/kaputt.strecke fehlen\n"},
        {"no objects", true, "", "Strecke Scene/kaputt.scene nicht ladbar: File empty, no Data to read (Scene/kaputt.scene)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("Scene/kaputt.scene", c.scene);
        if (c.facts)
            dir.write("Scene/kaputt.strecke", shippedFacts());
        ScopedChdir inLevel(dir.path);
        std::ostringstream problems;
        const RaceVerifier verifier(problems);
        EXPECT_EQ(problems.str(), c.line);
    }
}

}  // namespace
