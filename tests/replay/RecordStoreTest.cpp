/*
 * Checks the store that keeps the best lap of a level on disk, and the rules for its folder and
 * file name. A test opens a store, which loads what is there, offers it laps and then looks at the
 * outcome, the bytes on disk and the console text. Files written past the store stand for earlier
 * runs, crashes and a second game running alongside. Throughout, a file that cannot be used must
 * stay untouched, and a lasting trouble is to be reported once, not at every lap.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "replay/RecordFile.h"
#include "replay/RecordSample.h"
#include "replay/RecordStore.h"
#include "replay/RecordsFolder.h"
#include "support/CaptureStreams.h"
#include "support/TempDir.h"

namespace {

// The same value as sampleRecord's default level, so sample laps belong to the store opened here.
// The file name below carries it as 16 hex digits, and the three must be changed together.
constexpr uint64_t level = 0x1234;
const char* const fileName = "track1-0000000000001234.rekord";

// Reads in binary so that the bytes can be compared exactly. A missing file gives an empty string,
// just like an empty one.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string asString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A records folder in a fresh temporary directory.
class RecordStoreTest : public ::testing::Test {
protected:
    std::string folder() const { return (dir.path / "kriechrennen").string(); }
    std::string recordPath() const { return folder() + "/" + fileName; }
    // Puts a record in place without going through a store, as if another run had saved it.
    void writeRecord(const LapRecord& record) { dir.write(std::string("kriechrennen/") + fileName, asString(encodeRecord(record))); }

    TempDir dir;
    CaptureStreams console;
};

TEST_F(RecordStoreTest, FirstLapBecomesTheRecordAndOnlyAFasterOneReplacesIt)
{
    RecordStore store = openRecordStore(folder(), fileName, level);
    EXPECT_TRUE(store.enabled);
    EXPECT_FALSE(store.record);

    EXPECT_EQ(offerLap(store, sampleRecord(0.2)), SaveOutcome::Saved);
    // Kept to show that the two refused laps below leave the file as it was, byte for byte.
    const std::string first = fileBytes(recordPath());
    EXPECT_EQ(offerLap(store, sampleRecord(0.25)), SaveOutcome::NotFaster);
    EXPECT_EQ(offerLap(store, sampleRecord(0.2)), SaveOutcome::NotFaster) << "a tie keeps the older record";
    EXPECT_EQ(fileBytes(recordPath()), first);
    EXPECT_EQ(offerLap(store, sampleRecord(0.1)), SaveOutcome::Saved);

    // A second store has to read the file, so this tests what reached the disk and not what the
    // first store remembers.
    const RecordStore next = openRecordStore(folder(), fileName, level);
    ASSERT_TRUE(next.record);
    EXPECT_EQ(next.record->lapSeconds, 0.1);
    EXPECT_FALSE(std::filesystem::exists(temporaryPathFor(recordPath())));
    // The last pair of digits counts hundredths: 0.1 s is shown as 00:00:10.
    EXPECT_NE(console.stdoutText().find("Rekord geladen: 00:00:10 aus " + recordPath()), std::string::npos);
}

TEST_F(RecordStoreTest, DamagedFileIsReportedOnceAndNeverReplaced)
{
    const std::string good = asString(encodeRecord(sampleRecord(0.2)));
    // The cut at 40 bytes falls inside the gate splits. Byte 8 is the lowest byte of the version,
    // so writing 9 there makes it version 9. The file of the other level is valid in itself and is
    // refused for its fingerprint alone.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "leer"},
        {"cut short", good.substr(0, 40), "abgeschnitten"},
        {"foreign", "P3\n1 1 255\n0 0 0\n", "keine Rekorddatei"},
        {"newer", [&] { std::string b = good; b[8] = 9; return b; }(), "Version 9 ist neuer als dieses Spiel"},
        {"other level", asString(encodeRecord(sampleRecord(0.2, level + 1))), "geh\xf6rt zu einer anderen Strecke"},
    };
    for (const auto& c : cases) {
        // A capture for each case, so that the count of reports below does not include those of
        // earlier cases.
        CaptureStreams local;
        dir.write(std::string("kriechrennen/") + fileName, c.bytes);
        RecordStore store = openRecordStore(folder(), fileName, level);
        EXPECT_TRUE(store.blocked) << c.what;
        EXPECT_FALSE(store.record) << c.what;
        // Faster than the 0.2 s in the files, so the lap is turned down because of the block and
        // not because of its time. The second offer would bring out a repeated report.
        EXPECT_EQ(offerLap(store, sampleRecord(0.05)), SaveOutcome::Blocked) << c.what;
        EXPECT_EQ(offerLap(store, sampleRecord(0.04)), SaveOutcome::Blocked) << c.what;
        EXPECT_EQ(fileBytes(recordPath()), c.bytes) << c.what << ": the file is left as it is";
        const std::string expected = "Rekorddatei " + recordPath() + " ist unbrauchbar (" + c.reason + ")";
        const std::string errors = local.stderrText();
        EXPECT_NE(errors.find(expected), std::string::npos) << c.what << ": " << errors;
        // The first and the last place found are the same exactly when the text occurs once.
        EXPECT_EQ(errors.find(expected), errors.rfind(expected)) << c.what << ": reported once";
    }
}

TEST_F(RecordStoreTest, CrashBetweenWritingAndRenamingKeepsTheOldRecord)
{
    writeRecord(sampleRecord(0.2));
    const std::string old = fileBytes(recordPath());
    // The game dies after writing the new record's temporary file.
    ASSERT_EQ(writeTemporaryRecord(temporaryPathFor(recordPath()), encodeRecord(sampleRecord(0.1, level))), "");

    // The leftover holds a faster lap, 0.1 s, but opening must go by the record file alone and
    // find 0.2 s.
    RecordStore store = openRecordStore(folder(), fileName, level);
    ASSERT_TRUE(store.record);
    EXPECT_EQ(store.record->lapSeconds, 0.2);
    EXPECT_EQ(fileBytes(recordPath()), old);
    // The next record simply writes over the leftover.
    EXPECT_EQ(offerLap(store, sampleRecord(0.15)), SaveOutcome::Saved);
    EXPECT_EQ(openRecordStore(folder(), fileName, level).record->lapSeconds, 0.15);
}

TEST_F(RecordStoreTest, AFasterRecordSavedMeanwhileIsKept)
{
    // Opened while there is no file, so this store knows of no record. It can turn down 0.15 s
    // only by looking at the disk again when the lap is offered.
    RecordStore store = openRecordStore(folder(), fileName, level);
    writeRecord(sampleRecord(0.1));  // another game, running at the same time
    EXPECT_EQ(offerLap(store, sampleRecord(0.15)), SaveOutcome::NotFaster);
    // The store also takes over the faster record it found, so later laps are measured against 0.1
    // s.
    EXPECT_EQ(store.record->lapSeconds, 0.1);
    EXPECT_EQ(openRecordStore(folder(), fileName, level).record->lapSeconds, 0.1);
}

TEST_F(RecordStoreTest, UnwritableFolderIsReportedOnceAndPlayGoesOn)
{
    // A plain file where a parent folder is needed: no folder can be made below it, whatever
    // rights the test runs with.
    dir.write("not-a-folder", "x");
    RecordStore store = openRecordStore((dir.path / "not-a-folder" / "kriechrennen").string(), fileName, level);
    EXPECT_EQ(offerLap(store, sampleRecord(0.2)), SaveOutcome::Failed);
    EXPECT_EQ(offerLap(store, sampleRecord(0.1)), SaveOutcome::Failed);
    const std::string errors = console.stderrText();
    const std::string line = "Rekord kann nicht gespeichert werden";
    // Needed before the comparison below, which would also hold if the line were missing, as both
    // searches would then give npos.
    ASSERT_NE(errors.find(line), std::string::npos);
    EXPECT_EQ(errors.find(line), errors.rfind(line));
}

TEST_F(RecordStoreTest, NoFolderMeansNoRecords)
{
    RecordStore store = openRecordStore("", fileName, level);
    EXPECT_FALSE(store.enabled);
    EXPECT_EQ(offerLap(store, sampleRecord(0.1)), SaveOutcome::Disabled);
    EXPECT_NE(console.stderrText().find("Kein Ordner f\xfcr Rekorde"), std::string::npos);
}

TEST(RecordsFolder, FollowsXdgDataHomeThenHome)
{
    // A relative XDG_DATA_HOME is passed over in favour of HOME, as the XDG rules ask; otherwise
    // the folder would depend on where the game was started.
    const struct {
        const char* dataHome;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/data", "/home/s", "/data/kriechrennen"},
        {nullptr, "/home/s", "/home/s/.local/share/kriechrennen"},
        {"", "/home/s", "/home/s/.local/share/kriechrennen"},
        {"relative/data", "/home/s", "/home/s/.local/share/kriechrennen"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const auto& c : cases) {
        // The lookup is handed in as a function, so the cases run without changing the environment
        // of the test process.
        const std::string folder = recordsFolder([&](const char* name) -> const char* {
            return std::string(name) == "XDG_DATA_HOME" ? c.dataHome : std::string(name) == "HOME" ? c.home : nullptr;
        });
        EXPECT_EQ(folder, c.folder) << (c.dataHome ? c.dataHome : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

TEST(RecordsFolder, NamesTheFileAfterTheSceneAndTheLevel)
{
    // Folder and extension of the scene are dropped, and the level is padded with zeros to 16
    // digits.
    EXPECT_EQ(recordFileName("Scene/track1.scene", 0xabcdefull), "track1-0000000000abcdef.rekord");
    EXPECT_EQ(recordFileName("track2", 1), "track2-0000000000000001.rekord");
}

}  // namespace
