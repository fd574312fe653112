// The medals a lap earns against the author time.
#include <gtest/gtest.h>
#include "scene/LevelFacts.h"
#include "scene/Medals.h"

// With an author time of 40, the default steps put the limits at 42 for gold, 46 for silver and 54
// for bronze. Each limit still earns its medal, and a hundredth more drops to the next one. The
// author medal alone needs a strictly smaller time.
TEST(Medals, EachReachesItsShareOverTheAuthorTime)
{
    const MedalSteps steps;  // 5, 15, 35 %
    const struct {
        double lap, author;
        Medal medal;
    } cases[] = {
        {39.99, 40.0, Medal::Author},
        {40.0, 40.0, Medal::Gold},  // matching the author is not beating it
        {42.0, 40.0, Medal::Gold},
        {42.01, 40.0, Medal::Silver},
        {46.0, 40.0, Medal::Silver},
        {46.01, 40.0, Medal::Bronze},
        {54.0, 40.0, Medal::Bronze},
        {54.01, 40.0, Medal::None},
        {30.0, 0.0, Medal::None},  // no author time
        {0.0, 40.0, Medal::None},  // no lap
    };
    for (const auto& c : cases)
        EXPECT_EQ(medalFor(c.lap, c.author, steps), c.medal) << c.lap << " against " << c.author;
    // One and two percent of 40 give limits of 40.4 and 40.8, so 40.5 misses gold and takes
    // silver. With the default steps it would be gold, which proves that the passed steps are
    // used.
    EXPECT_EQ(medalFor(40.5, 40.0, MedalSteps{1.0, 2.0, 3.0}), Medal::Silver);
    EXPECT_EQ(medalName(Medal::Silver), "Silber");
    EXPECT_EQ(medalName(Medal::None), "");
}

TEST(Medals, TrackFactsNameTheirStepsOrKeepTheDefaults)
{
    // Complete facts without a medal line. The text ends in a line end, so each case below can
    // append its own line.
    const std::string lines = "name K\r\nziel 0 -56 0 -41 0\r\ntor 10 0 20 0 1.5\r\ntor 0 30 0 20 2\r\nsonne 75 70 288\r\nkurs 88\r\n";
    const LevelFactsRead plain = parseLevelFacts(lines, "k.strecke");
    ASSERT_TRUE(plain.facts) << plain.problem;
    EXPECT_EQ(plain.facts->medals.bronze, 35.0);
    const LevelFactsRead own = parseLevelFacts(lines + "medaillen 2 10 20.5\r\n", "k.strecke");
    ASSERT_TRUE(own.facts) << own.problem;
    EXPECT_FLOAT_EQ(float(own.facts->medals.bronze), 20.5f);
    // Refused in turn: steps that do not rise, a missing third step, a negative step, and a second
    // medal line even though it repeats the first.
    for (const char* bad : {"medaillen 5 5 35\r\n", "medaillen 5 15\r\n", "medaillen -1 15 35\r\n", "medaillen 5 15 35\r\nmedaillen 5 15 35\r\n"})
        EXPECT_FALSE(parseLevelFacts(lines + bad, "k.strecke").facts) << bad;
}
