#pragma once
#include "race/TickSource.h"
#include "replay/Replay.h"

// Passes another source's input to the ticks and keeps a copy, with a state
// checksum after every second of game time.
class ReplayRecorder : public TickSource {
public:
    explicit ReplayRecorder(TickSource& source);

    bool next(const Race& race, TickInput& in) override;
    void ticked(const Race& race, const TickReport& report) override { source.ticked(race, report); }
    // Takes the checksum of the last tick when it ends a second; call once the
    // game has stopped, before writing replay.
    void finish(const Race& race);
    // The run so far as a finished replay would hold it, without ending it.
    Replay snapshot(const Race& race) const;

    Replay replay;

private:
    void takeChecksum(const Race& race);
    TickSource& source;
};
