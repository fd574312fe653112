#pragma once
#include <cstring>
#include "replay/LapRecord.h"
#include "replay/RecordChecksum.h"
#include "replay/RecordFile.h"

// A small valid record: a lap of 0.1 s driven along x, a few input bytes.
inline LapRecord sampleRecord(double lapSeconds = 0.1, uint64_t level = 0x1234)
{
    LapRecord record;
    record.levelFingerprint = level;
    record.lapNumber = 2;
    record.lapSeconds = lapSeconds;
    record.gateSplits = {lapSeconds / 3, 2 * lapSeconds / 3};
    record.poses.resize(posesForLap(lapSeconds));
    for (size_t k = 0; k < record.poses.size(); ++k)
        record.poses[k].position = Vec3(float(k), -48.5f, 0.5f);
    record.runInputs = {'K', 'R', 1, 2, 3};
    return record;
}

// Field offsets of the encoded sample, for cutting and patching it.
namespace recordOffsets {
constexpr size_t version = 8, level = 12, lapNumber = 20, time = 24, gateCount = 32, gateSplits = 36, poseCount = 52,
                 poses = 56;
}

inline void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (8 * i));
}

// The checksum made right again after a patch, so that the reader meets the patched field itself.
inline void resealRecord(std::vector<uint8_t>& bytes)
{
    putU32(bytes, bytes.size() - 4, recordChecksum(bytes.data(), bytes.size() - 4));
}

inline void putF64(std::vector<uint8_t>& bytes, size_t at, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    for (int i = 0; i < 8; ++i)
        bytes[at + i] = uint8_t(bits >> (8 * i));
}
