// The race without a window: the golden replay verified on the level loaded
// from its files, twice in one process, and records proved or refused by
// driving their runs again.
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include "BulletVehicle/BulletVehicle.h"
#include "race/LoadRaceLevel.h"
#include "race/Race.h"
#include "race/RaceLevel.h"
#include "replay/GhostProof.h"
#include "replay/LapProof.h"
#include "replay/RecordFile.h"
#include "replay/RecordsFolder.h"
#include "replay/ReplayFormat.h"
#include "race/TickRate.h"
#include "replay/VerifyRun.h"
#include "support/CaptureStreams.h"
#include "support/TempDir.h"
#include "support/BuildPaths.h"

namespace {

// This path and scene are relative, so they open only while the fixture's inGameFolder keeps the
// source folder as working directory.
const std::string golden = "tests/data/replays/three-laps.krr";
const std::string scene = "Scene/track1.scene";

// A file that cannot be opened gives an empty string, not an error, so callers that depend on the
// content check it first or compare it with real output. Binary mode keeps the bytes as stored,
// which the edits at fixed offsets further down rely on.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs in the game's folder with a records folder of its own.
class HeadlessRace : public ::testing::Test {
protected:
    // The old value is copied into a string because setenv may invalidate the pointer getenv
    // returned. Every later call that looks for the records folder then ends up in this test's own
    // directory, so no test sees another's records or the player's.
    void SetUp() override
    {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            oldDataHome = old;
        setenv("XDG_DATA_HOME", data.path.c_str(), 1);
    }
    // Runs before the members are destroyed, so the variable stops naming the temporary folder
    // while that still exists. A variable that was unset is unset again, which differs from
    // setting it to an empty string.
    void TearDown() override
    {
        if (oldDataHome)
            setenv("XDG_DATA_HOME", oldDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    // Verifies path and returns what went to standard output, and the exit code.
    std::string verify(const std::string& path, bool useRecords, int& exitCode, std::string* errors = nullptr)
    {
        std::ostringstream out, err;
        exitCode = verifyRun({path, scene, useRecords}, out, err);
        if (errors)
            *errors = err.str();
        return out.str();
    }

    // The record a verified run of the golden replay saves: its fastest lap.
    LapRecord goldenRecord()
    {
        // The record is read back from disk, so what the tests get has been through encoding and
        // decoding. The checks are EXPECT because gtest's ASSERT macros return without a value and
        // do not compile in a function that returns one; after a failure the caller still receives
        // whatever the read produced.
        int exitCode = 0;
        verify(golden, true, exitCode);
        EXPECT_EQ(exitCode, 0);
        const std::shared_ptr<const RaceLevel> level = loadRaceLevel(scene);
        // The file is found by scene and level fingerprint, the same pair a race on this level
        // saves under, so a changed level looks for a different file.
        const RecordReadResult read =
            readRecordFile(recordsFolder() + "/" + recordFileName(scene, level->fingerprint));
        EXPECT_EQ(read.problem, RecordProblem::Ok);
        return read.record;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    ScopedChdir inGameFolder{sourceFolder()};
    TempDir data;
    // Empty when the variable was not set at all.
    std::optional<std::string> oldDataHome;
};

// The second run catches state that the first leaves behind in the process, such as anything
// static that would shift a lap time or add a line.
TEST_F(HeadlessRace, TheGoldenReplayVerifiesTwiceInOneProcessWithTheSameLines)
{
    const std::string expected = fileText("tests/data/replays/three-laps.txt");
    // Also stops the test when the expected file is missing or empty; the comparisons below would
    // then say little about the replay.
    ASSERT_NE(expected.find("Zwischenzeit 1.1: "), std::string::npos) << "the gates are among the lines";
    for (int run = 1; run <= 2; ++run) {
        int exitCode = -1;
        std::string errors;
        EXPECT_EQ(verify(golden, false, exitCode, &errors), expected) << "run " << run;
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(errors, "");
    }
}

// A record says so when it earns a better medal than the one it replaces,
// measured against the track's author time (its shipped author run's best
// lap): the golden run's first lap is Gold, the two after it stay Gold.
TEST_F(HeadlessRace, ARecordThatEarnsABetterMedalSaysSoOnce)
{
    // SetUp runs once per test, so the second pass finds the records the first one saved. It
    // drives the same times, which equal the record without beating it, and therefore announces
    // nothing.
    std::string first, again;
    for (std::string* lines : {&first, &again}) {
        // Record and medal lines are looked for in the process's own standard output, so the text
        // verify returns is ignored here.
        CaptureStreams capture;
        int exitCode = -1;
        verify(golden, true, exitCode);
        EXPECT_EQ(exitCode, 0);
        *lines = capture.stdoutText();
    }
    const size_t medal = first.find("Medaille: ");
    ASSERT_NE(medal, std::string::npos) << first;
    // The medal line must be followed at once by the 00:37:37 record. Should that record be
    // missing, find returns npos and substr throws, which gtest reports as a failure too.
    EXPECT_EQ(first.substr(medal), "Medaille: Gold (Autorenzeit 00:37:28)\n" + first.substr(first.find("Neuer Rekord: 00:37:37")))
        << "once, right after the record that earned it:\n" << first;
    // rfind with a start position searches backwards from the medal. Both searches landing on the
    // same place means the nearest record before the medal is 00:37:93, so the order is: record
    // 37:93, medal, record 37:37 with no medal line between.
    EXPECT_EQ(first.rfind("Neuer Rekord: 00:37:93", medal), first.rfind("Neuer Rekord: ", medal));
    EXPECT_EQ(again.find("Medaille"), std::string::npos) << "no new record, no medal:\n" << again;

    // Without records nothing is measured.
    CaptureStreams capture;
    int exitCode = -1;
    verify(golden, false, exitCode);
    EXPECT_EQ(capture.stdoutText().find("Medaille"), std::string::npos);
}

TEST_F(HeadlessRace, EveryTracksGoldenReplayVerifiesOnItsTrackAndOnlyThere)
{
    // The replay path has no extension: ".krr" gives the run and ".txt" the lines it must print.
    const struct {
        const char* scene;
        const char* replay;
    } tracks[] = {
        {"Scene/track2.scene", "tests/data/replays/track2"},
        {"Scene/track3.scene", "tests/data/replays/track3"},
        {"Scene/track4.scene", "tests/data/replays/track4"},
    };
    for (const auto& track : tracks) {
        SCOPED_TRACE(track.scene);
        std::ostringstream out, err;
        EXPECT_EQ(verifyRun({std::string(track.replay) + ".krr", track.scene, false}, out, err), 0) << err.str();
        EXPECT_EQ(out.str(), fileText(std::string(track.replay) + ".txt"));
        std::ostringstream elsewhere, refusal;
        // Plain scene is the constant for track 1, not the row's track.scene, so each replay is
        // offered a track it was not driven on.
        EXPECT_EQ(verifyRun({std::string(track.replay) + ".krr", scene, false}, elsewhere, refusal), 1);
        EXPECT_NE(refusal.str().find(scene), std::string::npos) << "names the track it was given: " << refusal.str();
        EXPECT_EQ(elsewhere.str(), "") << "nothing driven";
    }
}

// The chooser names records by the fingerprint read without the collision mesh.
TEST_F(HeadlessRace, TheFingerprintAloneIsTheLoadedLevelsOnEveryTrack)
{
    std::set<uint64_t> seen;
    for (const char* track : {"Scene/track1.scene", "Scene/track2.scene", "Scene/track3.scene", "Scene/track4.scene"}) {
        SCOPED_TRACE(track);
        const uint64_t alone = loadLevelFingerprint(track);
        EXPECT_EQ(alone, loadRaceLevel(track)->fingerprint);
        // insert reports false for a value already in the set. Two tracks with one fingerprint
        // could not be told apart by the level check on replays and records.
        EXPECT_TRUE(seen.insert(alone).second) << "another track has it too";
    }
}

TEST_F(HeadlessRace, RunsOfOtherRulesOrDamagedAreRefusedWithTheirReason)
{
    TempDir dir;
    const std::string goldenBytes = fileText(golden);
    std::string otherLevel = goldenBytes;
    // One flipped bit leaves the length and everything else alone, so the refusal can come only
    // from the fingerprint.
    otherLevel[12] ^= 1;  // the level fingerprint in the header
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"an old version", fileText("tests/data/replays/old-rules.krr"), "hat Version 1"},
        {"another level", otherLevel, "(andere Strecke oder andere Regeln)"},
        {"cut short", goldenBytes.substr(0, goldenBytes.size() / 2), "ist abgeschnitten"},
        {"not a replay", "hello", "ist keine Kriechrennen-Aufzeichnung"},
    };
    for (const auto& c : cases) {
        int exitCode = 0;
        std::string errors;
        const std::string out = verify(dir.write("run.krr", c.bytes), false, exitCode, &errors);
        EXPECT_EQ(exitCode, 1) << c.what;
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.what << ": " << errors;
        // No first lap line means the run was refused before it got through a lap, not after
        // driving it.
        EXPECT_EQ(out.find("Runde 1"), std::string::npos) << c.what;
    }
}

TEST_F(HeadlessRace, ARecordIsProvedOnlyAsItWasDriven)
{
    const LapRecord record = goldenRecord();
    // Guards the access to poses[100] below, as the next check guards gateSplits[0].
    ASSERT_GT(record.poses.size(), 200u);
    ASSERT_FALSE(record.gateSplits.empty()) << "a new record keeps its gate times";
    const std::shared_ptr<const RaceLevel> level = loadRaceLevel(scene);

    // Each copy differs from the driven record in a single value, so a refusal points at the one
    // check that compares it.
    LapRecord fasterTime = record;
    fasterTime.lapSeconds -= 1.0 / 128;
    LapRecord movedPose = record;
    movedPose.poses[100].position.z += 0.5f;
    LapRecord otherInput = record;
    // runInputs holds an encoded replay: 28 bytes come before the ticks, then one byte per tick,
    // so tick 200 is byte 228. The lowest bit is Up.
    otherInput.runInputs[28 + 200] ^= 1;  // Up at tick 200
    LapRecord otherSplit = record;
    otherSplit.gateSplits[0] -= 0.01;
    LapRecord otherLap = record;
    // The run ends after three laps, so driving it again never reaches the end of a ninth.
    otherLap.lapNumber = 9;
    LapRecord otherLevel = record;
    otherLevel.levelFingerprint ^= 1;
    const struct {
        const char* what;
        // A reference, so the records above must outlive the table.
        const LapRecord& record;
        const char* reason;
    } cases[] = {
        {"as driven", record, ""},
        {"a faster time", fasterTime, "Rundenzeit"},
        {"a pose moved up", movedPose, "Geisterbahn weicht ab bei Tick"},
        {"an input changed", otherInput, "Runde weicht ab bei Tick"},
        {"a split changed", otherSplit, "Zwischenzeiten weichen ab"},
        {"a lap never driven", otherLap, "Runde 9 wird nicht beendet"},
        {"another level", otherLevel, "Unbekannte Strecke"},
    };
    for (const auto& c : cases) {
        const LapProof proof = proveRecord(*level, c.record);
        EXPECT_EQ(proof.proved, std::string(c.reason).empty()) << c.what;
        // rfind from position 0 is a prefix test. The empty reason matches any text, so for the
        // record as driven it is the check on proved that counts.
        EXPECT_EQ(proof.reason.rfind(c.reason, 0), 0u) << c.what << ": " << proof.reason;
    }
}

// The server proves laps on several threads, every race of a level on the
// level's one collision mesh: a race must not disturb another's contacts.
TEST_F(HeadlessRace, RacesOfOneLevelOnSeveralThreadsAtOnceShareItsMeshAndDriveAsAlone)
{
    const LapRecord record = goldenRecord();
    LapRecord otherInput = record;
    // Byte 1028 is tick 1000, and bit 2 is Left.
    otherInput.runInputs[28 + 1000] ^= 1 << 2;  // Left at tick 1000: the runs part there
    const std::shared_ptr<const RaceLevel> level = loadRaceLevel(scene);
    {
        Race race(level);
        EXPECT_EQ(race.vehicle->track, level->collision) << "the level's mesh, not a copy";
    }
    // Proved alone first, to give the reason and tick that the same record must produce again
    // while other races run beside it.
    const LapProof aloneOther = proveRecord(*level, otherInput);
    ASSERT_FALSE(aloneOther.proved);

    // The differing run sits between two identical ones, so contacts leaking from one race into
    // another would show as a refused good run or as a different tick.
    const LapRecord* const records[] = {&record, &otherInput, &record};
    LapProof proofs[3];
    std::vector<std::thread> threads;
    // i is captured by value because the loop goes on changing it. Each thread writes only its own
    // slot in proofs, so no lock is needed, and the slots are read only after every join.
    for (int i = 0; i < 3; ++i)
        threads.emplace_back([&, i] { proofs[i] = proveRecord(*level, *records[i]); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(proofs[0].proved) << proofs[0].reason;
    EXPECT_EQ(proofs[1].reason, aloneOther.reason);
    EXPECT_EQ(proofs[1].tick, aloneOther.tick);
    EXPECT_TRUE(proofs[2].proved) << proofs[2].reason;
}

// --geist races a file's lap only once its run has driven it here; every
// other file is one line naming it and why.
TEST_F(HeadlessRace, AGhostFileRacesOnlyWhenItsLapHolds)
{
    const LapRecord record = goldenRecord();
    const std::shared_ptr<const RaceLevel> level = loadRaceLevel(scene);
    auto bytesOf = [](const LapRecord& lap) {
        const std::vector<uint8_t> bytes = encodeRecord(lap);
        return std::string(bytes.begin(), bytes.end());
    };
    LapRecord movedPose = record;
    movedPose.poses[100].position.z += 0.5f;  // its checksum made anew: only the drive can tell
    LapRecord otherLevel = record;
    otherLevel.levelFingerprint ^= 1;
    // Driven to its end, the golden lap would hold: it is refused undriven.
    LapRecord tooLong = record;
    {
        Replay run;
        int version = 0;
        decodeReplay(std::string(record.runInputs.begin(), record.runInputs.end()), run, version);
        // The added ticks follow the golden run's own, so the lap itself is unchanged. The length
        // is a single tick over the limit.
        run.ticks.resize(size_t(longestProvedRunTicks) + 1);
        // Keeps one checksum per full ticksPerSecond ticks; the integer division drops the started
        // rest, so the extra tick adds none.
        run.checksums.resize(run.ticks.size() / ticksPerSecond);
        const std::string inputs = encodeReplay(run);
        tooLong.runInputs.assign(inputs.begin(), inputs.end());
    }
    const std::string whole = bytesOf(record);
    TempDir files;
    // The messages are Latin-1 bytes. A hex escape swallows every hex digit after it, so a letter
    // from a to f right behind one needs the literal split in two.
    const struct {
        const char* what;
        std::string path;
        const char* message;  // after "Fehler: Die Runde in "PATH" "; empty: raced
    } cases[] = {
        {"as driven", files.write("gut.rekord", whole), ""},
        {"a pose moved up", files.write("verschoben.rekord", bytesOf(movedPose)),
         "h\xe4lt nicht, was sie verspricht: Geisterbahn weicht ab bei Tick "},
        {"another level's", files.write("fremd.rekord", bytesOf(otherLevel)), "geh\xf6rt zu Strecke "},
        {"a run of 15 minutes and a tick", files.write("lang.rekord", bytesOf(tooLong)),
         "f\xe4hrt l\xe4nger als 15 Minuten Spielzeit"},
        {"cut short", files.write("kurz.rekord", whole.substr(0, whole.size() / 2)), "ist unbrauchbar ("},
        {"a replay", golden, "ist unbrauchbar (keine Rekorddatei)"},
        {"2 MB of zeros", files.write("gross.rekord", std::string(2 << 20, '\0')), "ist keine Rekorddatei"},
        {"missing", (files.path / "fehlt.rekord").string(), "l\xe4sst sich nicht lesen: "},
    };
    for (const auto& c : cases) {
        std::string message;
        const std::optional<LapRecord> lap = proveGhostFile(c.path, *level, message);
        if (std::string(c.message).empty()) {
            // ASSERT, because the next lines dereference lap.
            ASSERT_TRUE(lap) << c.what << ": " << message;
            EXPECT_EQ(lap->lapSeconds, record.lapSeconds);
            EXPECT_EQ(lap->poses.size(), record.poses.size());
            continue;
        }
        EXPECT_FALSE(lap) << c.what;
        // The whole start of the line is compared, so a message naming the wrong file fails even
        // when its reason is right.
        const std::string start = "Fehler: Die Runde in \"" + c.path + "\" ";
        EXPECT_EQ(message.rfind(start + c.message, 0), 0u) << c.what << ": " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.what << ": one line";
    }
}

TEST_F(HeadlessRace, VerifyOfARecordFileRefusesAMovedPoseWithItsTick)
{
    LapRecord record = goldenRecord();
    record.poses[100].position.z += 0.5f;
    TempDir dir;
    const std::vector<uint8_t> bytes = encodeRecord(record);  // with a good checksum
    int exitCode = 0;
    std::string errors;
    const std::string out =
        verify(dir.write("moved.rekord", std::string(bytes.begin(), bytes.end())), false, exitCode, &errors);
    EXPECT_EQ(exitCode, 1);
    EXPECT_NE(out.find("Runde 3: "), std::string::npos) << "the run itself still drives its laps";

    // The tick named is pose 100's: a hundred ticks after the tick of pose 0.
    LapRecord firstMoved = goldenRecord();
    // With pose 0 moved, the proof already fails there, so its tick tells where in the run the
    // lap's poses begin.
    firstMoved.poses[0].position.z += 0.5f;
    const LapProof first = proveRecord(*loadRaceLevel(scene), firstMoved);
    ASSERT_FALSE(first.proved);
    // One pose is kept per tick: if pose 0 belonged to tick 5000, the error would have to name
    // 5100. The closing full stop keeps a longer number, such as 51003, from matching.
    EXPECT_NE(errors.find("Geisterbahn weicht ab bei Tick " + std::to_string(first.tick + 100) + "."), std::string::npos)
        << errors << " (pose 0 at tick " << first.tick << ")";
}

}  // namespace
