#include "replay/ReplayPlayer.h"
#include <iomanip>
#include <sstream>
#include "game/LapTiming.h"
#include "game/Tick.h"
#include "game/World.h"
#include "replay/StateChecksum.h"

ReplayPlayer::ReplayPlayer(const Replay& replay_, std::ostream& out_) : replay(replay_), out(out_) {}

bool ReplayPlayer::next(const World& world, TickInput& in)
{
    if (diverged())
        return false;
    reportLaps(world);
    if (!checksumMatches(world)) {
        divergedAt = world.tickCount;
        out << "Replay weicht ab bei Tick " << divergedAt << std::endl;
        return false;
    }
    if (world.tickCount < 0 || uint64_t(world.tickCount) >= replay.ticks.size())
        return false;
    in = replay.ticks[size_t(world.tickCount)];
    return true;
}

void ReplayPlayer::reportLaps(const World& world)
{
    // A restart sets the count back; only a count that grows past 1 ends a lap.
    if (world.lapCount > lastLapCount && world.lapCount >= 2)
        out << "Runde " << world.lapCount - 1 << ": " << formatTime(world.lastLapTime) << std::endl;
    lastLapCount = world.lapCount;
}

bool ReplayPlayer::checksumMatches(const World& world)
{
    if (world.tickCount <= 0 || world.tickCount % ticksPerSecond != 0)
        return true;
    const size_t k = size_t(world.tickCount / ticksPerSecond) - 1;
    return k >= replay.checksums.size() || replay.checksums[k] == stateChecksum(world);
}

void ReplayPlayer::reportEnd(const World& world) const
{
    const Vec3& at = world.lastPlayerPosition;
    std::ostringstream line;
    line << std::fixed << std::setprecision(3) << "Replay beendet nach " << world.tickCount << " Ticks bei " << at.x
         << " " << at.y << " " << at.z;
    out << line.str() << std::endl;
}
