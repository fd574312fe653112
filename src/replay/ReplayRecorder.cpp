/*
 * Sits between a tick source and the race and stores each input the source yields. Checksums are
 * taken at the start of the following next call, when the race has run the stored ticks; finish
 * and snapshot cover the last one.
 */
#include "replay/ReplayRecorder.h"
#include "race/Race.h"
#include "race/RaceLevel.h"
#include "race/StateChecksum.h"
#include "race/TickRate.h"

ReplayRecorder::ReplayRecorder(TickSource& source_) : source(source_) {}

bool ReplayRecorder::next(const Race& race, TickInput& in)
{
    takeChecksum(race);
    if (!source.next(race, in))
        return false;
    // Rounded before the race sees it, so the live run drives with the same steering that the file
    // can hold.
    in.steer = quantisedSteer(in.steer);
    replay.ticks.push_back(in);
    return true;
}

void ReplayRecorder::finish(const Race& race) { takeChecksum(race); }

Replay ReplayRecorder::snapshot(const Race& race) const
{
    ReplayRecorder copy(*this);
    copy.takeChecksum(race);
    return copy.replay;
}

void ReplayRecorder::takeChecksum(const Race& race)
{
    if (race.level)
        replay.levelFingerprint = race.level->fingerprint;
    // The race has run exactly the recorded ticks; a second ends every 60.
    const int64_t ticks = int64_t(replay.ticks.size());
    if (ticks == 0 || ticks % ticksPerSecond != 0 || race.tickCount != ticks)
        return;
    // The size test keeps a repeated call at the same tick from adding a second checksum.
    if (replay.checksums.size() < size_t(ticks / ticksPerSecond))
        replay.checksums.push_back(stateChecksum(race));
}
