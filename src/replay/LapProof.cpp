/*
 * Proves a stored lap by driving its run again from the first tick and comparing the outcome with
 * the record's claims. State checksums are compared once a second on the way; time, splits and
 * poses when the lap with the record's number ends, and that tick decides. Two collections grow
 * side by side: capture yields the poses to compare, lapTicks becomes the driven samples of the
 * result.
 */
#include "replay/LapProof.h"
#include <cmath>
#include "base/TimeText.h"
#include "race/Race.h"
#include "race/StateChecksum.h"
#include "race/TickRate.h"
#include "replay/LapCapture.h"
#include "replay/ReplayFormat.h"

namespace {

constexpr float poseTolerance = 1e-4f;

LapProof refused(const std::string& reason, int64_t tick = -1) { return {false, reason, tick, {}, {}}; }

// Each component is compared on its own. The negated <= also makes a NaN a mismatch, which a plain
// > would let through.
bool samePose(const GhostPose& a, const GhostPose& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.position[i] - b.position[i]) <= poseTolerance))
            return false;
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(a.orientation[i] - b.orientation[i]) <= poseTolerance))
            return false;
    return true;
}

}  // namespace

LapProof proveRecord(const RaceLevel& level, const LapRecord& record, const std::function<bool()>& keepGoing)
{
    if (record.levelFingerprint != level.fingerprint)
        return refused("Unbekannte Strecke");
    Replay replay;
    int version = 0;
    const std::string inputs(record.runInputs.begin(), record.runInputs.end());
    if (record.runInputs.empty() || decodeReplay(inputs, replay, version) != ReplayReadError::None)
        return refused("Datei besch\xe4" "digt: keine brauchbare Aufzeichnung der Runde");
    if (replay.levelFingerprint != level.fingerprint)
        return refused("Aufzeichnung einer anderen Strecke oder anderer Regeln");

    // The caller keeps the level; the race only borrows it.
    Race race(std::shared_ptr<const RaceLevel>(&level, [](const RaceLevel*) {}));
    LapCapture capture;
    std::vector<DrivenSample> lapTicks;  // of the lap running, from its first crossing
    for (size_t t = 0; t < replay.ticks.size(); ++t) {
        const TickReport report = raceTick(race, replay.ticks[t]);
        const DrivenSample sample{race.gameTime - race.lapStartTime, race.pose.modelPosition, race.speed};
        if (report.restarted)
            lapTicks.clear();
        // Ticks before the first crossing land here too; the assign at the crossing replaces them.
        lapTicks.push_back(sample);
        if (race.tickCount % ticksPerSecond == 0) {
            if (keepGoing && !keepGoing())
                return refused("abgebrochen", race.tickCount);
            // Tick 60 is compared with entry 0, tick 120 with entry 1.
            const size_t k = size_t(race.tickCount / ticksPerSecond) - 1;
            if (k < replay.checksums.size() && replay.checksums[k] != stateChecksum(race))
                return refused("Runde weicht ab bei Tick " + std::to_string(race.tickCount), race.tickCount);
        }
        // Fed on every tick, also in laps before the recorded one, because the capture builds its
        // lap from tick to tick.
        std::optional<CapturedLap> lap = captureRaceTick(capture, race, report);
        if (!report.lap || report.lap->number != int32_t(record.lapNumber)) {
            if (report.lapStarted || report.lap)  // the crossing begins the next lap's ticks
                lapTicks.assign(1, sample);
            continue;
        }
        // The file holds the time as f64, so storing it rounds nothing and the comparison can be
        // exact.
        if (report.lap->seconds != record.lapSeconds)
            return refused("Rundenzeit " + formatTime(report.lap->seconds) + " statt " + formatTime(record.lapSeconds),
                           race.tickCount);
        if (!record.gateSplits.empty() && record.gateSplits != report.lap->gateSplits)
            return refused("Zwischenzeiten weichen ab", race.tickCount);
        if (!lap || lap->poses.size() != record.poses.size())
            return refused("Geisterbahn passt nicht zur Runde", race.tickCount);
        // With 100 poses and a finish at tick 1000, a mismatch in pose 0 is reported at tick 901
        // and one in pose 99 at tick 1000.
        for (size_t k = 0; k < lap->poses.size(); ++k)
            if (!samePose(lap->poses[k], record.poses[k])) {
                // Pose k was taken about k ticks after the lap began.
                const int64_t tick = race.tickCount - int64_t(lap->poses.size()) + int64_t(k) + 1;
                return refused("Geisterbahn weicht ab bei Tick " + std::to_string(tick), tick);
            }
        LapProof proof{true, "", -1, std::move(lapTicks), report.lap->gateSplits};
        // This sample was measured from the lap start as it stood after the crossing, which
        // belongs to the next lap, so the finished lap's time is put in its place.
        proof.driven.back().lapTime = report.lap->seconds;
        return proof;
    }
    return refused("Runde " + std::to_string(record.lapNumber) + " wird nicht beendet");
}
