#include <gtest/gtest.h>
#include <optional>
#include <cfloat>
#include <cstdlib>
#include <memory>
#include <vector>
#include "autopilot/Autopilot.h"
#include "drawables/Ghost.h"
#include "drawables/Text.h"
#include "game/FakeInput.h"
#include "game/Keys.h"
#include "game/LapTiming.h"
#include "game/Update.h"
#include "game/WorldParts.h"
#include "game/RenderFrame.h"
#include "replay/GhostLap.h"
#include "replay/LapGap.h"
#include "replay/RecordFile.h"
#include "game/Records.h"
#include "game/LeaderboardInPlay.h"
#include "support/CaptureStreams.h"
#include "support/GlContext.h"
#include "support/TempDir.h"
#include "support/BuildPaths.h"

namespace {

// The shipped level built for real, with its records in a temporary data folder.
class GhostRace : public GlContextTest {
protected:
    void setUpWithContext() override
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        oldDataHome = old ? std::make_unique<std::string>(old) : nullptr;
        setenv("XDG_DATA_HOME", data.path.c_str(), 1);
        chdir = std::make_unique<ScopedChdir>(sourceFolder());
    }

    void TearDown() override
    {
        world.reset();
        chdir.reset();
        if (oldDataHome)
            setenv("XDG_DATA_HOME", oldDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        GlContextTest::TearDown();
    }

    void buildWorld(bool withRecords)
    {
        CaptureStreams quiet;
        world = std::make_unique<World>("Scene/track1.scene", 4.0f / 3.0f);
        if (withRecords)
            startRecords(*world, "Scene/track1.scene", true);
        frame(1.0 / 60.0);  // the start-up restart puts the snail on its mark
    }

    void frame(double dt)
    {
        input.now += dt;
        world->controls.input = &input;
        updateWorld(*world, Vec3(0.0f), Vec3(0.0f), dt);
    }

    std::string recordPath() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(data.path / "kriechrennen"))
            if (entry.path().extension() == ".rekord")
                return entry.path().string();
        return "";
    }

    TempDir data;
    std::unique_ptr<std::string> oldDataHome;
    std::unique_ptr<ScopedChdir> chdir;
    FakeInput input;
    std::unique_ptr<World> world;
};

TEST_F(GhostRace, BestLapIsSavedAndTheGhostDrivesItInStepWithTheNextLap)
{
    buildWorld(true);
    EXPECT_EQ(world->records.recordText->text, "Rekord: --:--:--");
    EXPECT_FALSE(world->records.ghostOn) << "no record, no ghost";
    ASSERT_TRUE(authorTime(world->records)) << "the shipped author run gives the track its author time";
    // The gaps at the finish, not the medals (ABetterMedalAtTheFinishIsTheMessage), which would outshine them.
    world->records.authorSeconds.reset();

    CentreLine line(world->drawable(world->trackIndex), snailPosition(*world), snailForward(*world));
    Autopilot pilot(line, input, {70.0f, 35.0f});
    std::optional<AutopilotTicks> ticks;
    ticks.emplace(*world, pilot);
    std::vector<std::string> gapMessages;
    std::vector<double> lapTimes;
    int lastLap = world->lapCount;
    while (world->lapCount < 3 && input.now < 200.0) {
        frame(1.0 / 60.0);
        if (world->lapCount != lastLap) {
            lastLap = world->lapCount;
            gapMessages.push_back(world->messageTime > 0 ? world->message : "");
            lapTimes.push_back(world->lastLapTime);
        }
    }
    ASSERT_EQ(world->lapCount, 3);
    EXPECT_EQ(gapMessages[1], "") << "the first lap has nothing to race";
    EXPECT_EQ(gapMessages[2], lapGapText(lapTimes[2], lapTimes[1])) << "the second lap shows its gap to the first";
    EXPECT_NEAR(world->messageTime, 3.0, 0.05);

    const RecordReadResult saved = readRecordFile(recordPath());
    ASSERT_EQ(saved.problem, RecordProblem::Ok) << recordPath();
    EXPECT_EQ(saved.record.lapSeconds, world->bestLapTime);
    ASSERT_EQ(saved.record.poses.size(), posesForLap(saved.record.lapSeconds));
    for (const GhostPose* onLine : {&saved.record.poses.front(), &saved.record.poses.back()}) {
        EXPECT_NEAR(onLine->position.x, 0.0f, 0.5f) << "a record lap starts and ends on the line";
        EXPECT_GT(onLine->position.y, -56.0f);
        EXPECT_LT(onLine->position.y, -41.0f);
    }
    EXPECT_EQ(world->records.recordText->text, "Rekord: " + formatTime(world->bestLapTime));
    EXPECT_TRUE(world->records.ghostOn) << "the first record brings the ghost out";

    // A second into lap 3 the ghost is where the record lap was a second in.
    while (world->lapTime < 1.0)
        frame(1.0 / 60.0);
    const double drawnLapTime =
        world->gameTime - (1.0 - world->tickBacklog / (1.0 / 60.0)) / 60.0 - world->lapStartTime;
    const GhostPose expected = ghostPoseAt(world->records.ghostLap->poses, drawnLapTime);
    const Vec3 ghostAt(world->records.ghost->modelMatrix[3]);
    EXPECT_LT(glm::distance(ghostAt, expected.position), 1e-4f);
    EXPECT_GT(glm::distance(ghostAt, saved.record.poses.front().position), 5.0f) << "the ghost has left the line";

    onKey(*world, 'G', GLFW_PRESS);
    EXPECT_FALSE(world->records.ghostOn);
    EXPECT_EQ(world->message, "Geist OFF");
    onKey(*world, 'G', GLFW_PRESS);
    EXPECT_EQ(world->message, "Geist ON");

    // The next start reads the record back: its time on the HUD, the ghost out on the line.
    const double best = world->bestLapTime;
    ticks.reset();  // it drives the world that goes now
    buildWorld(true);
    EXPECT_EQ(world->records.recordText->text, "Rekord: " + formatTime(best));
    EXPECT_EQ(world->bestLapTime, DBL_MAX) << "Bestzeit stays this run's own";
    EXPECT_TRUE(world->records.ghostOn);
    const Vec3 waiting(world->records.ghost->modelMatrix[3]);
    EXPECT_LT(glm::distance(waiting, saved.record.poses.front().position), 1e-4f);
}

// A lap of `seconds` that waits on the line, with one split per gate.
LapRecord lapWithSplits(double seconds, std::vector<double> splits)
{
    LapRecord lap;
    lap.lapSeconds = seconds;
    lap.gateSplits = std::move(splits);
    lap.poses.resize(posesForLap(seconds));
    return lap;
}

// An own record of 40 s as the ghost shown, and a world record of 30 s by holder.
void showOwnAndWorldRecord(World& world, const std::string& holder)
{
    makeWorldRecordDrawables(world);
    world.records.ghostLap = lapWithSplits(40.0, {10.0, 20.0, 30.0, 35.0, 38.0});
    world.records.ghostOn = true;
    WorldRecord best;
    best.lap = lapWithSplits(30.0, {5.0, 12.0, 20.0, 25.0, 28.0});
    best.holder = holder;
    showWorldRecord(world, best);
}

// With a world record G goes round three ways, and the split at a gate is
// taken against the lap of the ghost being shown.
TEST_F(GhostRace, WithAWorldRecordGGoesRoundAndTheSplitsFollowTheGhostShown)
{
    buildWorld(true);
    showOwnAndWorldRecord(*world, "J\xfcrgen");
    EXPECT_EQ(world->records.worldText->text, "Welt: 00:30:00");
    EXPECT_EQ(world->records.worldHolderText->text, "von J\xfcrgen");

    TickReport atGate;
    atGate.gate = PassedGate{1, 1, 6.0};
    const struct {
        const char* message;  // after G
        bool ghostOn, worldShown;
        const char* split;    // at gate 1 after 6 s
    } presses[] = {
        {"Geist: Welt", true, true, "+00:01:00"},
        {"Geist OFF", false, false, "-00:04:00"},  // no ghost shown: the own record, as without a board
        {"Geist: Rekord", true, false, "-00:04:00"},
        {"Geist: Welt", true, true, "+00:01:00"},
    };
    for (const auto& press : presses) {
        onKey(*world, 'G', GLFW_PRESS);
        EXPECT_EQ(world->message, press.message);
        EXPECT_EQ(world->records.ghostOn, press.ghostOn) << press.message;
        EXPECT_EQ(world->records.ghostOn && world->records.ghostShown == GhostKind::World, press.worldShown) << press.message;
        showLaps(*world, atGate);
        EXPECT_EQ(world->message, press.split) << press.message;
    }
}

// A lap the player brought (--geist, the board) comes out at once, goes round
// with the others under its own label, and the splits follow it while shown.
TEST_F(GhostRace, AChosenLapComesOutAtOnceAndJoinsTheRoundOfG)
{
    buildWorld(true);
    showOwnAndWorldRecord(*world, "Anna");
    ChosenGhost chosen{lapWithSplits(35.0, {7.0, 14.0, 21.0, 28.0, 33.0}), "Geist: Datei"};
    chosen.lap.poses.front().position = Vec3(3.0f, -50.0f, 1.0f);
    raceChosenGhost(*world, chosen);
    EXPECT_EQ(world->message, "Geist: Datei");
    EXPECT_TRUE(world->records.ghostOn && world->records.ghostShown == GhostKind::Chosen);
    placeGhost(*world);
    EXPECT_EQ(Vec3(world->records.chosenGhost->modelMatrix[3]), chosen.lap.poses.front().position);

    TickReport atGate;
    atGate.gate = PassedGate{1, 1, 6.0};
    showLaps(*world, atGate);
    EXPECT_EQ(world->message, "-00:01:00") << "the split against the chosen lap";
    const struct {
        const char* message;  // after G
        GhostKind shown;      // while on
        bool on;
        const char* split;    // at gate 1 after 6 s
    } presses[] = {
        {"Geist OFF", GhostKind::Chosen, false, "-00:04:00"},
        {"Geist: Rekord", GhostKind::Own, true, "-00:04:00"},
        {"Geist: Welt", GhostKind::World, true, "+00:01:00"},
        {"Geist: Datei", GhostKind::Chosen, true, "-00:01:00"},
    };
    for (const auto& press : presses) {
        onKey(*world, 'G', GLFW_PRESS);
        EXPECT_EQ(world->message, press.message);
        EXPECT_EQ(world->records.ghostOn, press.on) << press.message;
        if (press.on) {
            EXPECT_EQ(world->records.ghostShown, press.shown) << press.message;
        }
        showLaps(*world, atGate);
        EXPECT_EQ(world->message, press.split) << press.message;
    }

    // A fresh world of the level (a switch back to it) brings the chosen lap
    // out again, even with nothing else to race; G then turns it off and on.
    const std::map<uint64_t, ChosenGhost> kept = world->chosenGhosts;
    world.reset();
    std::filesystem::remove_all(data.path / "kriechrennen");
    buildWorld(true);
    ASSERT_FALSE(world->records.ghostLap);
    world->chosenGhosts = kept;
    bringOutChosenGhost(*world);
    EXPECT_TRUE(world->records.ghostOn && world->records.ghostShown == GhostKind::Chosen);
    for (const char* message : {"Geist OFF", "Geist: Datei", "Geist OFF"}) {
        onKey(*world, 'G', GLFW_PRESS);
        EXPECT_EQ(world->message, message);
    }
}

// A record that earns a better medal says so in the middle of the screen.
TEST_F(GhostRace, ABetterMedalAtTheFinishIsTheMessage)
{
    buildWorld(true);
    const struct {
        double lap;
        const char* message;  // after the record is saved; empty: the finish's message stays
    } laps[] = {{60.0, ""},           {50.0, "Bronzemedaille!"}, {45.0, "Silbermedaille!"},
                {44.0, ""},           {41.0, "Goldmedaille!"},   {39.0, "Autorenmedaille!"}};
    authorTime(world->records);  // the shipped run driven; this test's author time instead
    world->records.authorSeconds = 40.0;
    for (const auto& lap : laps) {
        world->message = "+00:01:00";
        LapRecord record = lapWithSplits(lap.lap, {});
        record.lapNumber = 1;
        world->records.unsaved = record;
        CaptureStreams quiet;
        saveRecordsAfterTicks(*world);
        EXPECT_EQ(world->message, *lap.message ? lap.message : "+00:01:00") << lap.lap;
    }
}

TEST_F(GhostRace, AWorldRecordComesOutByItselfOnlyWithoutAnOwnRecord)
{
    buildWorld(true);
    makeWorldRecordDrawables(*world);
    WorldRecord best;
    best.lap = lapWithSplits(30.0, {});
    best.holder = "Anna";
    showWorldRecord(*world, best);
    EXPECT_TRUE(world->records.ghostOn && world->records.ghostShown == GhostKind::World) << "someone to race at once";
    placeGhost(*world);
    EXPECT_EQ(Vec3(world->records.worldGhost->modelMatrix[3]), best.lap.poses.front().position);
}

// The ghost stands in the snail's way on the start straight; the snail drives
// through it exactly as through thin air.
TEST_F(GhostRace, GhostNeverTouchesThePlayer)
{
    std::vector<Mat4> runs[2];
    for (int withGhost : {1, 0}) {
        buildWorld(withGhost);
        if (withGhost) {
            LapRecord lap;
            lap.lapSeconds = 1.0;
            const Vec3 snail = snailPosition(*world);
            // Across the road, ahead of the snail at every moment of the lap.
            for (uint32_t k = 0; k < posesForLap(lap.lapSeconds); ++k)
                lap.poses.push_back({Vec3(snail.x - 2.0f - 0.1f * float(k), snail.y, snail.z),
                                     glm::angleAxis(glm::radians(90.0f), Vec3(0.0f, 0.0f, 1.0f))});
            world->records.ghostLap = lap;
            world->records.ghostOn = true;
        }
        input.hold(GLFW_KEY_UP);
        for (int f = 0; f < 180; ++f) {
            frame(1.0 / 60.0);
            runs[withGhost].push_back(world->tickPoses.latest.player);
            if (f % 30 == 0)
                renderFrame(*world, 1.0 / 60.0);  // drawing the ghost changes nothing either
        }
        input.release(GLFW_KEY_UP);
        world.reset();
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i)
        ASSERT_EQ(runs[0][i], runs[1][i]) << "tick " << i;
    EXPECT_GT(glm::distance(Vec3(runs[0].front()[3]), Vec3(runs[0].back()[3])), 10.0f) << "the snail drove on";
}

}  // namespace

// Before any record and any lap there is no ghost to show: G says so and
// switches nothing on.
TEST_F(GhostRace, GWithoutAnyLapSaysThereIsNoGhost)
{
    buildWorld(true);
    ASSERT_FALSE(world->records.ghostLap);
    for (int press = 0; press < 2; ++press) {
        onKey(*world, 'G', GLFW_PRESS);
        EXPECT_EQ(world->message, "Kein Geist");
        EXPECT_FALSE(world->records.ghostOn);
    }
}
