/*
 * Checks the binary record format from both sides: a small sample lap is encoded, then decoded as
 * it is, as a version 1 file, or after damage. Each kind of damage must lead to its own problem
 * code, which also pins down the order in which the reader makes its checks. The patches write at
 * the fixed offsets of the sample's layout, so a change to the format or to the sample's gates or
 * inputs has to be followed there. The last test covers the rule that ties the number of poses to
 * the lap time.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include "replay/RecordFile.h"
#include "replay/RecordSample.h"

namespace {

using Patch = std::function<void(std::vector<uint8_t>&)>;

// One way to spoil a valid file: patch changes a copy of the encoded sample in place, and problem
// is what the reader must then report.
struct DamagedFile {
    const char* what;
    Patch patch;
    RecordProblem problem;
};

// Counted from the end, because the number of poses varies with the lap time: 4 bytes of checksum,
// the sample's 5 input bytes, then the 4 bytes of the length itself. A sample with more or fewer
// input bytes needs another number here.
size_t inputLengthOffset(const std::vector<uint8_t>& bytes) { return bytes.size() - 4 - 5 - 4; }

// Patches that aim at a field's own check reseal the file, or the stale checksum could be blamed
// instead. The flipped bit and the flipped checksum are left unsealed on purpose. The sample's
// splits are about 0.033 and 0.067 s, so 0.01 in the second place breaks the order and 0.2 lies
// past the finish at 0.1 s. A time of 1.0 s would need 61 poses where the file holds 7.
const DamagedFile damagedFiles[] = {
    {"empty", [](auto& b) { b.clear(); }, RecordProblem::Empty},
    {"wrong magic", [](auto& b) { b[0] = 'X'; }, RecordProblem::NotARecord},
    {"a replay, not a record", [](auto& b) { b.assign({'K', 'R', 'R', 'E', 'P', 'L', 'A', 'Y', 1, 0, 0, 0}); },
     RecordProblem::NotARecord},
    {"newer version", [](auto& b) { putU32(b, recordOffsets::version, recordFileVersion + 1); resealRecord(b); },
     RecordProblem::NewerVersion},
    {"version 0", [](auto& b) { putU32(b, recordOffsets::version, 0); resealRecord(b); }, RecordProblem::NotARecord},
    {"absurd gate count", [](auto& b) { putU32(b, recordOffsets::gateCount, 0xFFFFFFFFu); resealRecord(b); },
     RecordProblem::AbsurdCount},
    {"gates out of order",
     [](auto& b) { putF64(b, recordOffsets::gateSplits + 8, 0.01); resealRecord(b); }, RecordProblem::BadTime},
    {"a gate after the finish",
     [](auto& b) { putF64(b, recordOffsets::gateSplits + 8, 0.2); resealRecord(b); }, RecordProblem::BadTime},
    {"absurd pose count", [](auto& b) { putU32(b, recordOffsets::poseCount, 0xFFFFFFFFu); resealRecord(b); },
     RecordProblem::AbsurdCount},
    {"pose count beyond the file", [](auto& b) { putU32(b, recordOffsets::poseCount, 100000); resealRecord(b); },
     RecordProblem::CutShort},
    {"absurd input length", [](auto& b) { putU32(b, inputLengthOffset(b), 0xFFFFFFF0u); resealRecord(b); },
     RecordProblem::AbsurdCount},
    {"input length beyond the file", [](auto& b) { putU32(b, inputLengthOffset(b), 1000); resealRecord(b); },
     RecordProblem::CutShort},
    {"pose count does not match the time", [](auto& b) { putF64(b, recordOffsets::time, 1.0); resealRecord(b); },
     RecordProblem::PosesDoNotMatchTime},
    {"time NaN", [](auto& b) { putF64(b, recordOffsets::time, std::nan("")); resealRecord(b); },
     RecordProblem::BadTime},
    {"time negative", [](auto& b) { putF64(b, recordOffsets::time, -0.1); resealRecord(b); }, RecordProblem::BadTime},
    {"time of days", [](auto& b) { putF64(b, recordOffsets::time, 1e6); resealRecord(b); }, RecordProblem::BadTime},
    {"pose not a number",
     [](auto& b) { putU32(b, recordOffsets::poses, 0x7FC00000u); resealRecord(b); }, RecordProblem::BadPose},
    {"orientation of length 0",
     [](auto& b) { for (size_t i = 12; i < 28; i += 4) putU32(b, recordOffsets::poses + i, 0); resealRecord(b); },
     RecordProblem::BadPose},
    {"a flipped bit", [](auto& b) { b[recordOffsets::poses + 3] ^= 0x10; }, RecordProblem::BadChecksum},
    {"flipped checksum", [](auto& b) { b.back() ^= 1; }, RecordProblem::BadChecksum},
    {"a byte too many", [](auto& b) { b.push_back(0); }, RecordProblem::TrailingBytes},
};

TEST(RecordFile, ReadsBackWhatItWrote)
{
    const LapRecord record = sampleRecord(0.1);
    const std::vector<uint8_t> bytes = encodeRecord(record);
    const RecordReadResult result = decodeRecord(bytes.data(), bytes.size());
    ASSERT_EQ(result.problem, RecordProblem::Ok);
    EXPECT_EQ(result.record.levelFingerprint, record.levelFingerprint);
    EXPECT_EQ(result.record.lapNumber, record.lapNumber);
    // Times and poses are compared exactly, without a tolerance: the file has to keep every bit of
    // them.
    EXPECT_EQ(result.record.lapSeconds, record.lapSeconds);
    EXPECT_EQ(result.record.gateSplits, record.gateSplits);
    ASSERT_EQ(result.record.poses.size(), record.poses.size());
    for (size_t k = 0; k < record.poses.size(); ++k) {
        EXPECT_EQ(result.record.poses[k].position, record.poses[k].position);
        EXPECT_EQ(result.record.poses[k].orientation, record.poses[k].orientation);
    }
    EXPECT_EQ(result.record.runInputs, record.runInputs);
}

TEST(RecordFile, AVersionOneFileIsReadAsARecordWithoutSplits)
{
    LapRecord record = sampleRecord(0.1);
    std::vector<uint8_t> bytes = encodeRecord(record);
    // Version 1 had no gate part: count and splits out, the version set back.
    bytes.erase(bytes.begin() + recordOffsets::gateCount, bytes.begin() + recordOffsets::poseCount);
    // The version lies before the removed 20 bytes (a 4-byte count and two 8-byte splits), so its
    // offset still holds. The offsets from poseCount on no longer fit these bytes.
    putU32(bytes, recordOffsets::version, 1);
    resealRecord(bytes);
    const RecordReadResult result = decodeRecord(bytes.data(), bytes.size());
    ASSERT_EQ(result.problem, RecordProblem::Ok) << describeProblem(result);
    EXPECT_EQ(result.version, 1u);
    EXPECT_TRUE(result.record.gateSplits.empty());
    EXPECT_EQ(result.record.poses.size(), record.poses.size());
    EXPECT_EQ(result.record.runInputs, record.runInputs);
}

TEST(RecordFile, RefusesEveryDamagedFile)
{
    const std::vector<uint8_t> good = encodeRecord(sampleRecord(0.1));
    for (const DamagedFile& damage : damagedFiles) {
        // A fresh copy for each case, so that no damage carries over into the next.
        std::vector<uint8_t> bytes = good;
        damage.patch(bytes);
        const RecordReadResult result = decodeRecord(bytes.data(), bytes.size());
        EXPECT_EQ(result.problem, damage.problem) << damage.what << ": " << describeProblem(result);
    }
}

TEST(RecordFile, RefusesTheFileCutAtEveryByte)
{
    const std::vector<uint8_t> good = encodeRecord(sampleRecord(0.1));
    // Starts at 1 because a file of length 0 has a problem code of its own, tested in the table
    // above.
    for (size_t length = 1; length < good.size(); ++length) {
        const RecordReadResult result = decodeRecord(good.data(), length);
        // The first 8 bytes identify the file, so a shorter piece cannot be known as a record.
        // From 8 on the reader must report the cut, although the last 4 bytes are no valid
        // checksum either.
        const RecordProblem expected = length < 8 ? RecordProblem::NotARecord : RecordProblem::CutShort;
        EXPECT_EQ(result.problem, expected) << "cut after " << length << " of " << good.size() << " bytes";
    }
}

TEST(RecordFile, NamesTheNewerVersionInItsMessage)
{
    std::vector<uint8_t> bytes = encodeRecord(sampleRecord());
    // Not resealed: the version must be judged before the checksum, since a newer format may be
    // laid out differently.
    putU32(bytes, recordOffsets::version, 7);
    EXPECT_EQ(describeProblem(decodeRecord(bytes.data(), bytes.size())), "Version 7 ist neuer als dieses Spiel");
}

TEST(RecordFile, PoseCountFollowsTheLapTime)
{
    // One pose per started tick and one for the start: 37.42 s is 2245.2 ticks, so 2246 + 1 =
    // 2247. A count of 0 marks a time that no record can have, and longestRecordSeconds itself is
    // already too long.
    const struct {
        double seconds;
        uint32_t poses;
    } cases[] = {
        {1.0 / 60.0, 2},  // start and finish
        {0.1, 7},         // exactly six ticks
        {0.101, 8},       // a little more: one pose past the finish
        {37.42, 2247},
        {0.0, 0},
        {-1.0, 0},
        {longestRecordSeconds, 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(posesForLap(c.seconds), c.poses) << c.seconds;
}

}  // namespace
