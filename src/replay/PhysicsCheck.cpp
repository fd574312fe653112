/*
 * Runs a fresh race on the level, letting the seeded driver choose each tick's input from the race
 * as it stands, until it has no more, then hashes the end state.
 */
#include "replay/PhysicsCheck.h"
#include "race/Race.h"
#include "race/StateChecksum.h"
#include "race/TickRate.h"
#include "replay/SeededDriver.h"

namespace {
// Odd: analog steering, as from a gamepad, besides the keys.
constexpr uint64_t checkSeed = 1;
constexpr int64_t checkTicks = 10 * ticksPerSecond;
}  // namespace

uint64_t physicsCheckHash(std::shared_ptr<const RaceLevel> level)
{
    Race race(std::move(level));
    SeededDriver driver(checkSeed, checkTicks);
    TickInput in;
    while (driver.next(race, in)) {
        in.steer = quantisedSteer(in.steer);
        raceTick(race, in);
    }
    return stateChecksum(race);
}
