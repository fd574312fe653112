// The level's facts beside its scene: a good file gives them; anything else
// gives one line naming the file and what is wrong, never a throw.
#include <gtest/gtest.h>
#include "scene/LevelFacts.h"
#include "support/TempDir.h"
#include "support/BuildPaths.h"

namespace {

// Adds CR LF to each line, the last one included; the reader refuses a line that ends in LF alone.
std::string crlf(std::initializer_list<std::string> lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Seven lines, one for each key except tor, which appears twice, plus the comment. The line
// numbers expected in the damaged cases depend on this count.
const std::vector<std::string> goodLines = {
    "# a small level", "name Kleine-Runde", "ziel 0 -56 0 -41 0", "tor 10 0 20 0 1.5", "tor 0 30 0 20 2",
    "sonne 75 70 288", "kurs 88"};

std::string goodWith(const std::string& key, const std::string& replacement)
{
    std::string bytes;
    for (const std::string& line : goodLines)
        if (line.rfind(key + " ", 0) != 0)
            bytes += line + "\r\n";
    return bytes + (replacement.empty() ? "" : replacement + "\r\n");
}

TEST(LevelFactsFile, ReadsNameLinesSunAndHeading)
{
    std::string bytes;
    for (const std::string& line : goodLines)
        bytes += line + "\r\n";
    const LevelFactsRead read = parseLevelFacts(bytes, "Scene/k.strecke");
    ASSERT_TRUE(read.facts) << read.problem;
    const LevelFacts& facts = *read.facts;
    EXPECT_EQ(facts.name, "Kleine-Runde");
    // A line is given as x y of one end, x y of the other, then its height: "0 -56 0 -41 0" runs
    // from (0, -56) to (0, -41) at height 0.
    EXPECT_EQ(facts.finish.a, Vec2(0.0f, -56.0f));
    EXPECT_EQ(facts.finish.b, Vec2(0.0f, -41.0f));
    ASSERT_EQ(facts.gates.size(), 2u);
    // The gates keep the order of the file, so index 1 is the second tor line.
    EXPECT_EQ(facts.gates[1].a, Vec2(0.0f, 30.0f));
    EXPECT_FLOAT_EQ(facts.gates[1].z, 2.0f);
    EXPECT_FLOAT_EQ(facts.sunFar, 288.0f);
    EXPECT_FLOAT_EQ(facts.snailHeadingOffsetDegrees, 88.0f);
}

TEST(LevelFactsFile, DamagedFilesNameTheFileAndTheFault)
{
    // Faults of a single line carry its number; something absent from the whole file, such as the
    // name or a second gate, does not. Ends only 0.1 apart count as no width, and a name of 21
    // characters is too long. The sun's near distance must come before its far one, so 288 then 70
    // is refused. That message holds the byte f6, an o umlaut in Latin-1, so the comparison fails
    // if the text becomes UTF-8.
    const struct {
        const char* what;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "unbrauchbar (kein Name)"},
        {"no finish line", goodWith("ziel", ""), "unbrauchbar (keine Ziellinie)"},
        {"one gate only", crlf({"name A", "ziel 0 0 0 5 0", "tor 1 1 1 5 0", "sonne 75 70 288", "kurs 88"}),
         "unbrauchbar (zu wenige Tore)"},
        {"two names", goodWith("kurs", "name B\r\nkurs 88"), "unbrauchbar (Zeile 7: doppelte Zeile)"},
        {"a name with a space", goodWith("name", "name A B"), "unbrauchbar (Zeile 7: Name mit fremdem Zeichen)"},
        {"a name too long", goodWith("name", "name " + std::string(21, 'x')),
         "unbrauchbar (Zeile 7: Name leer oder zu lang)"},
        {"a gate without width", goodWith("ziel", "ziel 3 3 3 3.1 0"), "unbrauchbar (Zeile 7: Linie ohne Breite)"},
        {"a number missing", goodWith("ziel", "ziel 0 -56 0 -41"), "unbrauchbar (Zeile 7: Zahl unlesbar)"},
        {"not a number", goodWith("kurs", "kurs Nord"), "unbrauchbar (Zeile 7: Zahl unlesbar)"},
        {"a value out of reach", goodWith("ziel", "ziel 0 -56 0 1e9 0"), "unbrauchbar (Zeile 7: Wert ausserhalb)"},
        {"a sun with far before near", goodWith("sonne", "sonne 75 288 70"),
         "unbrauchbar (Zeile 7: Sonne unm\xf6glich)"},
        {"an unknown key", goodWith("kurs", "kurs 88\r\nwind 3"), "unbrauchbar (Zeile 8: unbekannte Zeile)"},
        {"LF only", "name A\n", "unbrauchbar (Zeile 1: Zeile ohne CR LF)"},
        {"a line too long", crlf({"# " + std::string(98, 'x')}), "unbrauchbar (Zeile 1: Zeile zu lang)"},
        {"NUL bytes", std::string(40, '\0'), "unbrauchbar (Zeile 1: Zeile ohne CR LF)"},
    };
    for (const auto& c : cases) {
        const LevelFactsRead read = parseLevelFacts(c.bytes, "Scene/k.strecke");
        EXPECT_FALSE(read.facts) << c.what;
        EXPECT_EQ(read.problem, std::string("Streckendaten Scene/k.strecke ") + c.why) << c.what;
    }
}

TEST(LevelFactsFile, AMissingOrHugeFileIsRefusedByName)
{
    TempDir dir;
    EXPECT_EQ(readLevelFacts(dir.path.string() + "/none.strecke").problem,
              "Streckendaten " + dir.path.string() + "/none.strecke fehlen");
    // One MiB of '#' with no line end. The size is reported by itself, without a line number,
    // rather than as a line that is too long.
    const std::string huge = dir.write("huge.strecke", std::string(1 << 20, '#'));
    EXPECT_EQ(readLevelFacts(huge).problem, "Streckendaten " + huge + " zu gross");
}

TEST(LevelFactsFile, TheShippedTracksHaveTheirFacts)
{
    // Built from the source folder, so the test does not depend on the directory it is started in.
    const LevelFactsRead read = readLevelFacts(std::string(sourceFolder()) + "/Scene/track1.strecke");
    ASSERT_TRUE(read.facts) << read.problem;
    EXPECT_EQ(read.facts->name, "Inselrunde");
    // The shipped track must have four to six gates, a narrower demand than the two that the
    // reader accepts.
    EXPECT_GE(read.facts->gates.size(), 4u);
    EXPECT_LE(read.facts->gates.size(), 6u);
    EXPECT_EQ(read.facts->finish.a, Vec2(0.0f, -56.0f)) << "track 1 keeps its finish line";
    EXPECT_EQ(read.facts->finish.b, Vec2(0.0f, -41.0f));
}

}  // namespace
