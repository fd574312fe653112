#include "replay/ReplayRecorder.h"
#include "game/Tick.h"
#include "game/World.h"
#include "replay/StateChecksum.h"

ReplayRecorder::ReplayRecorder(TickSource& source_) : source(source_) {}

bool ReplayRecorder::next(const World& world, TickInput& in)
{
    takeChecksum(world);
    if (!source.next(world, in))
        return false;
    in.steer = quantisedSteer(in.steer);
    replay.ticks.push_back(in);
    return true;
}

void ReplayRecorder::finish(const World& world) { takeChecksum(world); }

Replay ReplayRecorder::snapshot(const World& world) const
{
    ReplayRecorder copy(*this);
    copy.takeChecksum(world);
    return copy.replay;
}

void ReplayRecorder::takeChecksum(const World& world)
{
    // The world has run exactly the recorded ticks; a second ends every 60.
    const int64_t ticks = int64_t(replay.ticks.size());
    if (ticks == 0 || ticks % ticksPerSecond != 0 || world.tickCount != ticks)
        return;
    if (replay.checksums.size() < size_t(ticks / ticksPerSecond))
        replay.checksums.push_back(stateChecksum(world));
}
