/*
 * Translates between a Replay and the byte layout described in the header, with encodeReplay and
 * decodeReplay as mirror images that must change together. Keys and steering are stored as two
 * separate runs of N bytes, so tick i is spread over two places and rejoined by tickFrom. Decoding
 * checks identity, version, counts and exact length in that order before it builds any tick.
 */
#include "replay/ReplayFormat.h"
#include <cstring>
#include "base/LittleEndian.h"
#include "race/TickRate.h"

namespace {

using namespace replayformat;

uint8_t keyByte(const TickInput& in)
{
    // The position in this array is the bit number, and tickFrom must list the keys in the same
    // order. Up with turbo gives 1 + 32 = 33.
    const bool keys[8] = {in.up, in.down, in.left, in.right, in.brake, in.turbo, in.restart, in.rescue};
    uint8_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= uint8_t(keys[i] ? 1u << i : 0u);
    return bits;
}

TickInput tickFrom(uint8_t bits, int8_t steer)
{
    TickInput in;
    bool* keys[8] = {&in.up, &in.down, &in.left, &in.right, &in.brake, &in.turbo, &in.restart, &in.rescue};
    for (int i = 0; i < 8; ++i)
        *keys[i] = (bits >> i) & 1u;
    in.steer = steerFromByte(steer);
    return in;
}

}  // namespace

std::string encodeReplay(const Replay& replay)
{
    std::string out(magic, sizeof magic);
    putLittle(out, version, 2);
    putLittle(out, ticksPerSecond, 2);
    putLittle(out, replay.levelFingerprint, 8);
    putLittle(out, replay.ticks.size(), 4);
    putLittle(out, replay.checksums.size(), 4);
    for (const TickInput& in : replay.ticks)
        out.push_back(char(keyByte(in)));
    for (const TickInput& in : replay.ticks)
        out.push_back(char(steerToByte(in.steer)));
    for (uint64_t checksum : replay.checksums)
        putLittle(out, checksum, 8);
    return out;
}

ReplayReadError decodeReplay(const std::string& bytes, Replay& replay, int& foundVersion)
{
    // Cleared first and assigned again only at the very end, so every early return leaves an empty
    // replay.
    replay = Replay{};
    foundVersion = 0;
    if (bytes.size() > maxFileBytes)
        return ReplayReadError::TooLarge;
    // Tested before the header length: ten bytes that start with the magic are cut short, ten
    // other bytes are no replay at all.
    if (bytes.size() < sizeof magic || std::memcmp(bytes.data(), magic, sizeof magic) != 0)
        return ReplayReadError::NotAReplay;
    if (bytes.size() < headerSize)
        return ReplayReadError::CutShort;
    foundVersion = int(getLittle(bytes, 8, 2));
    // The fields that follow are only interpreted for the version whose layout is known here.
    if (foundVersion != version)
        return ReplayReadError::OtherVersion;
    const uint64_t rate = getLittle(bytes, 10, 2);
    const uint64_t fingerprint = getLittle(bytes, 12, 8);
    const uint64_t tickCount = getLittle(bytes, 20, 4);
    const uint64_t checksumCount = getLittle(bytes, 24, 4);
    // 150 ticks at 60 per second need exactly 2 checksums, which makes the file 28 + 300 + 16 =
    // 344 bytes. One byte less counts as cut short, one more as damaged.
    if (rate != uint64_t(ticksPerSecond) || checksumCount != tickCount / ticksPerSecond)
        return ReplayReadError::Damaged;
    // 64-bit sums of 32-bit counts cannot overflow.
    const uint64_t expected = headerSize + 2 * tickCount + 8 * checksumCount;
    if (bytes.size() < expected)
        return ReplayReadError::CutShort;
    if (bytes.size() > expected)
        return ReplayReadError::Damaged;

    // The writer never writes -128 (steering is -127..127); a file with it was not written by us.
    for (uint64_t i = 0; i < tickCount; ++i)
        if (int8_t(bytes[headerSize + tickCount + i]) == -128)
            return ReplayReadError::Damaged;

    Replay read;
    read.levelFingerprint = fingerprint;
    read.ticks.reserve(tickCount);
    for (uint64_t i = 0; i < tickCount; ++i)
        read.ticks.push_back(tickFrom(uint8_t(bytes[headerSize + i]), int8_t(bytes[headerSize + tickCount + i])));
    const size_t sums = headerSize + 2 * tickCount;
    for (uint64_t k = 0; k < checksumCount; ++k)
        read.checksums.push_back(getLittle(bytes, sums + 8 * k, 8));
    replay = std::move(read);
    return ReplayReadError::None;
}
