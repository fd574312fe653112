// Switching the level in the running game: the world after a switch is the
// new track's and nothing of the old one, and a switch back is the same as a
// fresh start on that track.
#include <gtest/gtest.h>
#include <GLFW/glfw3.h>
#include <cstdlib>
#include <optional>
#include <sstream>
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/World.h"
#include "support/CaptureStreams.h"
#include "support/GlContext.h"
#include "support/TempDir.h"
#include "drawables/Text.h"
#include "game/HudTexts.h"
#include "game/Tick.h"
#include "game/TrackChooser.h"
#include "game/TrackChooserRows.h"
#include "game/TrackChooserScreen.h"
#include "game/TrackSwitch.h"
#include "race/LoadRaceLevel.h"
#include "race/RaceLevel.h"
#include "race/StateChecksum.h"
#include "replay/VerifyRun.h"
#include "scene/TrackList.h"
#include "support/BuildPaths.h"

namespace {

const std::string track1 = "Scene/track1.scene";
const std::string track2 = "Scene/track2.scene";
const std::string track3 = "Scene/track3.scene";

// What a start on a track shows before and while it is driven.
struct StartState {
    std::string name;
    uint64_t fingerprint = 0;
    Vec3 start{0.0f};
    std::string recordPath;
    // Empty when the track has no record; the same goes for ghostLap.
    std::optional<double> record;
    std::optional<double> ghostLap;
    bool ghostOn = false;
    std::vector<std::string> texts;  // the HUD texts, the record's last
    Mat4 view{1.0f};
    std::vector<uint64_t> checksums;  // every second of five driven with Up held

    // Floats and matrices are compared exactly: a start reached by a switch has to match a fresh
    // one to the last bit, not just closely.
    bool operator==(const StartState& o) const
    {
        return name == o.name && fingerprint == o.fingerprint && start == o.start && recordPath == o.recordPath &&
               record == o.record && ghostLap == o.ghostLap && ghostOn == o.ghostOn && texts == o.texts &&
               view == o.view && checksums == o.checksums;
    }
};

// gtest prints both states with this when a comparison fails. A missing record or ghost shows as
// -1; start and view take part in the comparison but are not printed.
std::ostream& operator<<(std::ostream& out, const StartState& s)
{
    out << s.name << " " << std::hex << s.fingerprint << std::dec << " record " << s.record.value_or(-1) << " ghost "
        << s.ghostLap.value_or(-1) << (s.ghostOn ? " on" : " off") << " " << s.recordPath << " texts";
    for (const std::string& text : s.texts)
        out << " [" << text << "]";
    out << " checksums";
    for (uint64_t sum : s.checksums)
        out << " " << std::hex << sum << std::dec;
    return out;
}

// Holds Up for the given number of ticks, calling tickWorld directly, so no frame time or key
// state is involved. With a list given, a checksum is added after every 60th tick: 300 ticks give
// five. Without one the world is only moved on.
void drive(World& world, int ticks, std::vector<uint64_t>* checksums = nullptr)
{
    TickInput in;
    in.up = true;
    for (int t = 1; t <= ticks; ++t) {
        tickWorld(world, in);
        if (checksums && t % 60 == 0)
            checksums->push_back(stateChecksum(world));
    }
}

// Reads the start state, then drives five seconds.
StartState startStateOf(World& world)
{
    StartState s;
    s.name = world.facts.name;
    s.fingerprint = world.level->fingerprint;
    s.start = world.level->start;
    s.recordPath = world.records.store.path;
    if (world.records.store.record)
        s.record = world.records.store.record->lapSeconds;
    if (world.records.ghostLap)
        s.ghostLap = world.records.ghostLap->lapSeconds;
    s.ghostOn = world.records.ghostOn;
    for (int k = 0; k < world.textCount; ++k)
        s.texts.push_back(world.text(k).text);
    // The record's text is kept with the records, outside the world's numbered texts, so it is
    // added separately.
    s.texts.push_back(world.records.recordText->text);
    s.view = world.camera->view;
    // Driving comes last because the ticks change what is read above. The world is 300 ticks on
    // when this returns and no longer shows a start.
    drive(world, 5 * 60, &s.checksums);
    return s;
}

// The shipped tracks with a records folder of their own, holding the record
// the golden replay sets on track 1.
class TrackSwitch : public GlContextTest {
protected:
    void setUpWithContext() override
    {
        // The scene and replay paths are relative, so the working folder must be set before
        // anything is loaded.
        chdir = std::make_unique<ScopedChdir>(sourceFolder());
        resetRenderOptions();
        // Copied into a string before setenv below, which may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            oldDataHome = old;
        setenv("XDG_DATA_HOME", data.path.c_str(), 1);
        std::ostringstream out, err;
        // This runs after the data folder is redirected, so the record it leaves lands in the
        // temporary folder. The tests below rely on track 1 having that record and its ghost.
        ASSERT_EQ(verifyRun({"tests/data/replays/three-laps.krr", track1, true}, out, err), 0) << err.str();
    }

    void TearDown() override
    {
        if (oldDataHome)
            setenv("XDG_DATA_HOME", oldDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        chdir.reset();
        resetRenderOptions();
        gRunning = true;
        GlContextTest::TearDown();
    }

    std::unique_ptr<World> switched(std::unique_ptr<World> old, const std::string& scenePath)
    {
        CaptureStreams quiet;
        return switchedWorld(std::move(old), scenePath, true);
    }

    std::unique_ptr<ScopedChdir> chdir;
    // Lives as long as the fixture, so the folder outlasts TearDown, where the environment is put
    // back.
    TempDir data;
    std::optional<std::string> oldDataHome;
};

TEST_F(TrackSwitch, AfterASwitchTheWorldIsTheNewTracksWithNothingOfTheOld)
{
    std::unique_ptr<World> w = switched(nullptr, track1);
    // Without a ghost here, finding none after the switch would prove nothing.
    ASSERT_TRUE(w->records.ghostLap) << "the golden replay set no record on track 1";
    // Kept by value, since the world it comes from is given away below.
    const uint64_t track1Fingerprint = w->level->fingerprint;
    // The player's own settings, and the leaderboard's answer, are the game's.
    w->soundOn = false;
    w->showFps = true;
    w->worldBests[track1Fingerprint] = WorldBest{36.5, "Anna"};
    // 180 ticks move the counters off zero, so the zeros expected after the switch cannot be
    // leftovers.
    drive(*w, 3 * 60);

    w = switched(std::move(w), track2);
    // Loaded separately from the switch, as an independent measure of what track 2 should hold.
    const std::shared_ptr<const RaceLevel> expected = loadRaceLevel(track2);
    EXPECT_EQ(w->facts.name, "Passstrasse");
    EXPECT_EQ(w->ownedScenePath, track2);
    EXPECT_EQ(w->level->fingerprint, expected->fingerprint);
    EXPECT_EQ(w->level->start, expected->start);
    EXPECT_EQ(w->drawable(w->playerIndex).position, expected->start);
    EXPECT_EQ(w->facts.finish.a, expected->facts.finish.a);
    EXPECT_EQ(w->tickCount, 0);
    EXPECT_EQ(w->lapCount, 0);
    // No tick has run yet; the restart that puts the snail on its mark is still to come.
    EXPECT_TRUE(w->restartPending);
    // Its own records: none yet on track 2, and no ghost of track 1's lap.
    EXPECT_NE(w->records.store.path.find("track2-"), std::string::npos) << w->records.store.path;
    EXPECT_FALSE(w->records.store.record);
    EXPECT_FALSE(w->records.ghostLap);
    EXPECT_FALSE(w->records.ghostOn);
    EXPECT_EQ(w->records.recordText->text, "Rekord: --:--:--");
    EXPECT_FALSE(w->soundOn);
    EXPECT_TRUE(w->showFps);
    // Checked first because at() throws when the key is missing.
    ASSERT_EQ(w->worldBests.count(track1Fingerprint), 1u);
    EXPECT_EQ(w->worldBests.at(track1Fingerprint).holder, "Anna");
}

TEST_F(TrackSwitch, ASwitchBackIsAFreshStartOnThatTrack)
{
    StartState fresh;
    {
        std::unique_ptr<World> w = switched(nullptr, track1);
        fresh = startStateOf(*w);
    }
    ASSERT_TRUE(fresh.ghostLap);

    std::unique_ptr<World> w = switched(nullptr, track1);
    drive(*w, 4 * 60);
    // ghostOn is one of the compared fields, so after the return it must have a fresh start's
    // value again, whatever is set here.
    w->records.ghostOn = false;  // the player's G on the old run
    w = switched(std::move(w), track2);
    drive(*w, 2 * 60);
    w = switched(std::move(w), track1);
    EXPECT_EQ(startStateOf(*w), fresh);
}

TEST_F(TrackSwitch, ChooserRowsHoldEachTracksRecordAndTheWorldRecordsTheLeaderboardKnows)
{
    std::unique_ptr<World> w = switched(nullptr, track1);
    // World bests are keyed by level fingerprint, not by name or row.
    const uint64_t track3Fingerprint = loadRaceLevel(track3)->fingerprint;
    struct Case {
        const char* what;
        WorldBests bests;
        std::vector<std::optional<std::string>> holders;  // by row
    };
    // An empty holder means the row must show no world best. In the second case only the third
    // row, track 3, has one; in the third case the key matches no listed track, so no row may pick
    // it up.
    const Case cases[] = {
        {"no leaderboard", {}, {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {"a best lap for track 3", {{track3Fingerprint, {40.0, "Bert"}}}, {std::nullopt, std::nullopt, "Bert", std::nullopt}},
        {"a best lap for a level that is not here", {{0x1234, {40.0, "Bert"}}},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w->worldBests = c.bests;
        const std::vector<ChooserRow> rows = chooserRows(listTracks(), *w);
        // Fatal, because the rows and the four holders are indexed below.
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0].name, "Inselrunde");
        EXPECT_EQ(rows[3].name, "Waldpfad");
        // Track 1's record is the golden lap; the others have none in this folder.
        ASSERT_TRUE(rows[0].ownSeconds);
        EXPECT_EQ(*rows[0].ownSeconds, w->records.store.record->lapSeconds);
        for (size_t i = 1; i < rows.size(); ++i)
            EXPECT_FALSE(rows[i].ownSeconds) << rows[i].name;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].worldBest.has_value(), c.holders[i].has_value()) << rows[i].name;
            // A mismatch is already reported above; this keeps an empty optional from being
            // dereferenced.
            if (rows[i].worldBest && c.holders[i]) {
                EXPECT_EQ(rows[i].worldBest->holder, *c.holders[i]);
            }
        }
    }
}

// Open, the chooser is the only text on screen: the race's texts, the record
// and the world record ("Welt" and its holder) are hidden, and closed, they are back.
TEST_F(TrackSwitch, TheChooserHidesEveryRaceTextWhileItIsOpen)
{
    std::unique_ptr<World> w = switched(nullptr, track1);
    CaptureStreams quiet;
    w->records.worldText = makeHudText(*w, WorldText);
    w->records.worldHolderText = makeHudText(*w, WorldHolderText);
    showHudText(*w->records.worldText, WorldText, "Welt: 00:40:00");
    showHudText(*w->records.worldHolderText, WorldHolderText, "von Bert");
    showHudText(*w, TimeText, "Zeit: 00:12:34");
    allowTrackChooser(true);
    const auto raceTexts = [&] {
        std::vector<std::string> texts;
        for (int k = 0; k < w->textCount; ++k)
            texts.push_back(w->text(k).text);
        texts.push_back(w->records.recordText->text);
        texts.push_back(w->records.worldText->text);
        texts.push_back(w->records.worldHolderText->text);
        return texts;
    };
    const std::vector<std::string> before = raceTexts();
    ASSERT_TRUE(trackChooserKey(*w, GLFW_KEY_TAB, GLFW_PRESS));
    ASSERT_TRUE(trackChooserOpen());
    for (const std::string& text : raceTexts())
        EXPECT_EQ(text, "");
    ASSERT_TRUE(trackChooserKey(*w, GLFW_KEY_TAB, GLFW_PRESS));
    EXPECT_FALSE(trackChooserOpen());
    EXPECT_EQ(raceTexts(), before);
    forgetTrackChooser();
}

// The chooser's lines at their widest keep clear of the gauges, which stay on
// screen while it is open.
TEST_F(TrackSwitch, TheChooserKeepsClearOfTheGauges)
{
    std::unique_ptr<World> w = switched(nullptr, track1);
    std::vector<ChooserRow> rows = chooserRows(listTracks(), *w);
    for (ChooserRow& row : rows) {
        row.name = "Zwanzig-Zeichen-Name";
        row.ownSeconds = 5999.99;
        row.worldBest = WorldBest{5999.99, "Zwanzig-Zeichen-Name"};
    }
    const float advance = chooserAdvance;
    const float halfHeight = 0.1444f * chooserTextSize;
    for (int chosen = 0; chosen < int(rows.size()); ++chosen) {
        const std::vector<ChooserLine> lines = chooserLines(TrackChooser{rows, chosen});
        for (int32_t index : {w->scaleIndex, w->hudBackIndex, w->turboGaugeIndex, w->needleIndex}) {
            const GraficObject& gauge = w->drawable(index);
            Vec2 low(1e9f), high(-1e9f);
            for (const Vec3& v : gauge.vertices) {
                const Vec4 p = gauge.modelMatrix * Vec4(v, 1.0f);
                low = glm::min(low, Vec2(p));
                high = glm::max(high, Vec2(p));
            }
            for (const ChooserLine& line : lines) {
                const bool apartAcross = line.x + float(line.text.size()) * advance <= low.x || line.x >= high.x;
                const bool apartUpDown = line.y + halfHeight <= low.y || line.y - halfHeight >= high.y;
                EXPECT_TRUE(apartAcross || apartUpDown) << "\"" << line.text << "\" on " << gauge.name;
            }
        }
    }
}

}  // namespace

namespace {

// Open over a white picture: the whole picture dimmed, the panel dark and
// bluish, the chosen row's bar yellow on it. Read back off the letters.
TEST_F(TrackSwitch, TheChooserDimsThePictureAndDrawsOnAPanelWithTheChosenRowOnABar)
{
    std::unique_ptr<World> w = switched(nullptr, track1);
    CaptureStreams quiet;
    allowTrackChooser(true);
    ASSERT_TRUE(trackChooserKey(*w, GLFW_KEY_TAB, GLFW_PRESS));
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    drawTrackChooser(*w);
    const auto pixelAt = [](Vec2 hud) {
        const int x = int((hud.x / designAspect + 1.0f) / 2.0f * 1024.0f);
        const int y = int((hud.y + 1.0f) / 2.0f * 768.0f);
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return glm::ivec3(rgba[0], rgba[1], rgba[2]);
    };
    const float chosenY = hudTexts[ChooserRows].y;  // the track in play, the first row
    const glm::ivec3 dimmed = pixelAt({-1.31f, 0.0f});
    const glm::ivec3 panel = pixelAt({1.15f, chosenY - 2 * chooserRowStep});
    const glm::ivec3 bar = pixelAt({1.15f, chosenY});
    const auto rgb = [](glm::ivec3 c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    };
    SCOPED_TRACE("dimmed " + rgb(dimmed) + ", panel " + rgb(panel) + ", bar " + rgb(bar));
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(dimmed[c], int(255 * chooserDimmedPicture), 3) << "channel " << c;
        EXPECT_LT(panel[c], dimmed[c] / 2) << "channel " << c;
    }
    EXPECT_GT(panel.b, panel.r);
    EXPECT_GT(bar.r, panel.r + 40);
    EXPECT_GT(bar.r, bar.b + 40);
    ASSERT_TRUE(trackChooserKey(*w, GLFW_KEY_TAB, GLFW_PRESS));
    forgetTrackChooser();
}

}  // namespace
