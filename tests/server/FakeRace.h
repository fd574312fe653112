#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>
#include "replay/RecordFile.h"
#include "replay/ReplayFormat.h"
#include "server/LapVerifier.h"

constexpr uint64_t fakeLevelFingerprint = 0x12ab;

// A record the reader accepts, on the fake level: a lap of `seconds` whose
// run is `ticks` ticks long; pose k sits at x = k, which FakeRace takes for
// the truth.
inline LapRecord fakeRecord(double seconds = 0.5, int ticks = 120, uint64_t level = fakeLevelFingerprint)
{
    LapRecord record;
    record.levelFingerprint = level;
    record.lapNumber = 1;
    record.lapSeconds = seconds;
    record.poses.resize(posesForLap(seconds));
    for (size_t k = 0; k < record.poses.size(); ++k)
        record.poses[k].position = Vec3(float(k), 2.0f, 3.0f);
    Replay run;
    run.levelFingerprint = level;
    run.ticks.resize(size_t(ticks));
    for (size_t t = 0; t < run.ticks.size(); ++t)
        run.ticks[t].up = t % 3 != 0;
    run.checksums.assign(size_t(ticks / 60), 42);
    const std::string bytes = encodeReplay(run);
    record.runInputs.assign(bytes.begin(), bytes.end());
    return record;
}

inline std::string fakeRecordFile(double seconds = 0.5, int ticks = 120, uint64_t level = fakeLevelFingerprint)
{
    const auto bytes = encodeRecord(fakeRecord(seconds, ticks, level));
    return std::string(bytes.begin(), bytes.end());
}

// Stands in for the race: one level, a lap proved when every pose sits
// where fakeRecord puts it. Can hold every verification until released, so
// that a test fills the queue.
class FakeRace : public LapVerifier {
public:
    FakeRace() : served{{"insel", fingerprintText(fakeLevelFingerprint), fakeLevelFingerprint, "", "", nullptr, {}, {}}} {}
    const std::vector<ServedLevel>& levels() const override { return served; }
    LapProof prove(const LapRecord& record) const override
    {
        {
            std::unique_lock<std::mutex> lock(mutex);
            ++started;
            startedOne.notify_all();
            released.wait(lock, [this] { return !holding; });
        }
        for (size_t k = 0; k < record.poses.size(); ++k)
            if (record.poses[k].position.x != float(k))
                return {false, "Runde weicht ab bei Tick " + std::to_string(k), -1, {}, {}};
        return {true, "", -1, {}, {}};
    }

    void hold()
    {
        std::lock_guard<std::mutex> lock(mutex);
        holding = true;
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        holding = false;
        released.notify_all();
    }
    int proofsStarted() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return started;
    }
    void waitUntilStarted(int count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        startedOne.wait(lock, [&] { return started >= count; });
    }

private:
    std::vector<ServedLevel> served;
    mutable std::mutex mutex;
    mutable std::condition_variable released, startedOne;
    mutable int started = 0;
    bool holding = false;
};
