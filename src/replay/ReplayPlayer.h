#pragma once
#include <cstdint>
#include <ostream>
#include "game/TickSource.h"
#include "replay/Replay.h"

// Feeds a recorded run to the ticks, checks the state against its checksums
// and reports on out: each completed lap ("Runde N: MM:SS:HH") and a
// divergence ("Replay weicht ab bei Tick T"), after which it gives no more input.
class ReplayPlayer : public TickSource {
public:
    ReplayPlayer(const Replay& replay, std::ostream& out);

    bool next(const World& world, TickInput& in) override;
    // "Replay beendet nach T Ticks bei X Y Z" for the world as it stands.
    void reportEnd(const World& world) const;

    bool diverged() const { return divergedAt >= 0; }
    int64_t divergedAt = -1;

private:
    void reportLaps(const World& world);
    bool checksumMatches(const World& world);

    const Replay& replay;
    std::ostream& out;
    int32_t lastLapCount = 0;
};
