/*
 * Drives a recorded run through a fresh race and cuts its ticks into the laps it completes, from
 * which the fastest can be picked. A lap still open when the input ends is dropped.
 */
#include "replay/RunLaps.h"
#include "race/Race.h"

std::vector<DrivenLap> lapsOfRun(const RaceLevel& level, const Replay& run)
{
    // The empty deleter lets the race borrow level without owning it, so level must outlive this
    // call.
    Race race(std::shared_ptr<const RaceLevel>(&level, [](const RaceLevel*) {}));
    std::vector<DrivenLap> laps;
    std::vector<DrivenSample> lapTicks;
    for (const TickInput& input : run.ticks) {
        const TickReport report = raceTick(race, input);
        const DrivenSample sample{race.gameTime - race.lapStartTime, race.pose.modelPosition, race.speed};
        if (report.restarted)
            lapTicks.clear();
        lapTicks.push_back(sample);
        if (report.lap) {
            lapTicks.back().lapTime = report.lap->seconds;
            laps.push_back({report.lap->number, report.lap->seconds, report.lap->gateSplits, std::move(lapTicks)});
        }
        // The crossing tick belongs to both laps: its copy in lapTicks got the finished lap's
        // time, while sample still counts from lapStartTime and opens the next.
        if (report.lapStarted || report.lap)
            lapTicks.assign(1, sample);
    }
    return laps;
}

std::optional<DrivenLap> bestLapOf(const std::vector<DrivenLap>& laps)
{
    const DrivenLap* best = nullptr;
    for (const DrivenLap& lap : laps)
        if (!best || lap.seconds < best->seconds)
            best = &lap;
    if (!best)
        return std::nullopt;
    return *best;
}
