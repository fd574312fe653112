/*
 * Turns one tick's movement into gate splits, lap starts and finished laps, kept in the race and
 * told in the report. The movement is tested against the next expected gate first and the finish
 * line second, so a last gate met in the finishing tick still counts. race.gameTime must already
 * stand at the tick's end.
 */
#include "race/Laps.h"
#include "race/Race.h"
#include "race/RaceLevel.h"
#include "race/TickRate.h"

void lapStep(Race& race, const Vec3& previous, const Vec3& current, TickReport& report)
{
    const LevelFacts& facts = race.level->facts;
    // When the snail's origin met a line inside this tick, not when the tick ended.
    auto crossedAt = [&](double fraction) { return race.gameTime - (1.0 - fraction) * tickSeconds; };

    const size_t gateCount = facts.gates.size();
    if (race.lapCount >= 1 && size_t(race.gatesPassed) < gateCount)
        if (const auto fraction = gateCrossing(facts.gates[size_t(race.gatesPassed)], previous, current)) {
            const double split = crossedAt(*fraction) - race.lapStartTime;
            race.gateSplits.push_back(split);
            race.gatesPassed += 1;
            report.gate = PassedGate{race.lapCount, race.gatesPassed, split};
        }

    if (const auto fraction = gateCrossing(facts.finish, previous, current)) {
        const double at = crossedAt(*fraction);
        if (race.lapCount < 1) {
            race.lapCount = 1;
            race.lapStartTime = at;
            race.gatesPassed = 0;
            race.gateSplits.clear();
            report.lapStarted = true;
        } else if (size_t(race.gatesPassed) == gateCount) {
            const double lap = at - race.lapStartTime;
            const bool best = lap < race.bestLapTime;
            race.lastLapTime = lap;
            if (best)
                race.bestLapTime = lap;
            // The report copies the number and splits before they move on to the next lap, which
            // starts at the same instant, so no time falls between laps.
            report.lap = FinishedLap{race.lapCount, lap, best, race.gateSplits};
            race.lapCount += 1;
            race.lapStartTime = at;
            race.gatesPassed = 0;
            race.gateSplits.clear();
        }
    }
    if (race.lapCount >= 1)
        race.lapTime = race.gameTime - race.lapStartTime;
}
