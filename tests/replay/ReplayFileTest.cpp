/*
 * Checks that a replay survives being turned into bytes and into a file, and that unusable input
 * is refused with its reason. The format tests work in memory on encodeReplay and decodeReplay,
 * the file tests on real paths in a temporary folder through readReplayFile and writeReplayFile.
 * Both start from one sample of 150 ticks, whose size the byte offsets in the tests rely on:
 * change the tick count and those cuts and patched positions must be worked out again.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include "replay/ReplayFile.h"
#include "replay/ReplayFormat.h"
#include "base/SafeWrite.h"
#include "support/TempDir.h"

namespace {

// A run of 150 ticks that uses every key and the steering's whole range.
Replay sampleReplay()
{
    Replay replay;
    for (int i = 0; i < 150; ++i) {
        TickInput in;
        // Each key follows one bit of the tick number, so the keys occur in many combinations. The
        // highest bit, 128, is first set at tick 128; a shorter run would never press rescue.
        in.up = i & 1;
        in.down = i & 2;
        in.left = i & 4;
        in.right = i & 8;
        in.brake = i & 16;
        in.turbo = i & 32;
        in.restart = i & 64;
        in.rescue = i & 128;
        // The cast wraps round: tick 73 gives 7 * 73 - 127 = 384, which becomes byte -128. That
        // reads as -1.0 and is written back as -127, so the round trip still holds.
        in.steer = steerFromByte(int8_t(i * 7 - 127));
        replay.ticks.push_back(in);
    }
    replay.checksums = {0x0123456789abcdefull, 0xfedcba9876543210ull};
    replay.levelFingerprint = 0x1122334455667788ull;
    return replay;
}

TEST(ReplayFormat, KeepsEveryKeyTheSteeringAndTheChecksums)
{
    const Replay replay = sampleReplay();
    const std::string bytes = encodeReplay(replay);
    // Two bytes a tick and eight a checksum: 300 + 16 = 316 bytes after the header.
    EXPECT_EQ(bytes.size(), replayformat::headerSize + 2 * 150 + 8 * 2);
    Replay read;
    int version = 0;
    ASSERT_EQ(decodeReplay(bytes, read, version), ReplayReadError::None);
    // Stops the test on a wrong length, since the loop below indexes both lists by the original's
    // size.
    ASSERT_EQ(read.ticks.size(), replay.ticks.size());
    for (size_t i = 0; i < replay.ticks.size(); ++i)
        EXPECT_TRUE(read.ticks[i] == replay.ticks[i]) << "tick " << i;
    EXPECT_EQ(read.checksums, replay.checksums);
    EXPECT_EQ(read.levelFingerprint, replay.levelFingerprint);
    EXPECT_EQ(encodeReplay(read), bytes);
}

TEST(ReplayFormat, SteeringIsQuantisedToASignedByte)
{
    // Full steering is 127, so 0.5 gives 63.5 and rounds up to 64. Values beyond full lock are
    // clamped, and NaN counts as straight ahead.
    const struct {
        float steer;
        int8_t byte;
    } cases[] = {{0.0f, 0}, {1.0f, 127}, {-1.0f, -127}, {0.5f, 64}, {7.0f, 127}, {-7.0f, -127}, {std::nanf(""), 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(steerToByte(c.steer), c.byte) << c.steer;
        EXPECT_EQ(quantisedSteer(quantisedSteer(c.steer)), quantisedSteer(c.steer)) << "stable";
    }
    EXPECT_EQ(steerFromByte(-128), -1.0f);
}

TEST(ReplayFormat, RejectsBrokenFilesWithTheirReason)
{
    const std::string good = encodeReplay(sampleReplay());
    // Works on a fresh copy, so each case differs from the good file in a single byte.
    auto changed = [&](size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
        ReplayReadError error;
    } cases[] = {
        {"empty", "", ReplayReadError::NotAReplay},
        {"a text file", "Zeit: 00:37:99\n", ReplayReadError::NotAReplay},
        {"magic only", good.substr(0, 8), ReplayReadError::CutShort},
        {"header cut", good.substr(0, 23), ReplayReadError::CutShort},
        {"version 1, without the level", changed(8, 1), ReplayReadError::OtherVersion},
        {"version 3", changed(8, 3), ReplayReadError::OtherVersion},
        {"30 ticks per second", changed(10, 30), ReplayReadError::Damaged},
        {"checksum count off", changed(24, 3), ReplayReadError::Damaged},
        {"tick count far too high", changed(23, 0x7f), ReplayReadError::Damaged},
        {"last checksum cut", good.substr(0, good.size() - 1), ReplayReadError::CutShort},
        {"ticks cut", good.substr(0, 100), ReplayReadError::CutShort},
        {"a byte too many", good + "x", ReplayReadError::Damaged},
        {"steering byte -128, which no writer writes", changed(replayformat::headerSize + 150 + 3, char(0x80)),
         ReplayReadError::Damaged},
    };
    for (const auto& c : cases) {
        // Starts out filled, so the emptiness check below proves that a failed decode clears old
        // ticks and checksums.
        Replay read = sampleReplay();
        int version = 0;
        EXPECT_EQ(decodeReplay(c.bytes, read, version), c.error) << c.what;
        EXPECT_TRUE(read.ticks.empty() && read.checksums.empty()) << c.what << ": nothing half read";
    }
}

TEST(ReplayFile, MessagesNameTheFileAndTheFault)
{
    TempDir dir;
    const std::string good = encodeReplay(sampleReplay());
    std::string otherVersion = good;
    otherVersion[8] = 3;
    const struct {
        const char* what;
        std::string path;
        // The umlauts are single Latin-1 bytes. In the last message the literal is split after
        // \xe4 because the d that follows would otherwise be read as another hex digit.
        const char* message;
    } cases[] = {
        {"missing", (dir.path / "fehlt.krr").string(), "l\xe4sst sich nicht lesen: nicht gefunden."},
        {"a folder", dir.path.string(), "l\xe4sst sich nicht lesen: ist ein Ordner."},
        {"foreign", dir.write("fremd.krr", "P6\n1 1\n255\n\xff\xff\xff"), "ist keine Kriechrennen-Aufzeichnung."},
        {"other version", dir.write("alt.krr", otherVersion), "hat Version 3; dieses Spiel liest nur Version 2."},
        {"cut short", dir.write("kurz.krr", good.substr(0, 200)), "ist abgeschnitten."},
        {"damaged", dir.write("kaputt.krr", good + "??"), "ist besch\xe4""digt."},
    };
    for (const auto& c : cases) {
        Replay replay;
        std::string message;
        EXPECT_FALSE(readReplayFile(c.path, replay, message)) << c.what;
        // Searching backwards from position 0 can only match at the very start, so this tests the
        // prefix.
        EXPECT_EQ(message.rfind("Fehler: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.path), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
}

TEST(ReplayFile, WritesSafelyAndKeepsTheOldFileWhenItCannot)
{
    TempDir dir;
    const std::string path = dir.write("lauf.krr", "the old file");
    std::string message;
    ASSERT_TRUE(writeReplayFile(path, sampleReplay(), message)) << message;
    Replay read;
    ASSERT_TRUE(readReplayFile(path, read, message)) << message;
    EXPECT_EQ(read.ticks.size(), 150u);
    // Counts the folder's entries: only lauf.krr, written over the old file, may remain.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1) << "no temporary file left";

    EXPECT_TRUE(replayPathWritable(path, message)) << message;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1) << "the probe is gone";

    // The parent folder does not exist, so neither the probe nor the write can create a file
    // there.
    const std::string nowhere = (dir.path / "fehlt" / "lauf.krr").string();
    EXPECT_FALSE(replayPathWritable(nowhere, message));
    EXPECT_FALSE(writeReplayFile(nowhere, sampleReplay(), message));
    EXPECT_NE(message.find("\"" + nowhere + "\" konnte nicht geschrieben werden: nicht gefunden."), std::string::npos)
        << message;

    // A folder in the way of the rename: the write fails and leaves nothing behind.
    std::filesystem::create_directory(dir.path / "ordner.krr");
    EXPECT_FALSE(writeReplayFile((dir.path / "ordner.krr").string(), sampleReplay(), message));
    // The two entries are lauf.krr and the folder ordner.krr itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 2);
}

}  // namespace
