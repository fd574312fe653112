#pragma once
#include <cstdint>
#include <ostream>
#include "race/TickSource.h"
#include "replay/Replay.h"

// Feeds a recorded run to the ticks, checks the state against its checksums
// and reports on out: each gate passed ("Zwischenzeit N.K: MM:SS:HH"), each
// completed lap ("Runde N: MM:SS:HH") and a divergence ("Replay weicht ab bei
// Tick T"), after which it gives no more input.
class ReplayPlayer : public TickSource {
public:
    ReplayPlayer(const Replay& replay, std::ostream& out);

    bool next(const Race& race, TickInput& in) override;
    void ticked(const Race& race, const TickReport& report) override;
    // "Replay beendet nach T Ticks bei X Y Z" for the race as it stands.
    void reportEnd(const Race& race) const;

    bool diverged() const { return divergedAt >= 0; }
    int64_t divergedAt = -1;

private:
    bool checksumMatches(const Race& race);

    const Replay& replay;
    std::ostream& out;
};
