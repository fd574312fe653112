#pragma once
#include "game/TickSource.h"
#include "replay/Replay.h"

// Passes another source's input to the ticks and keeps a copy, with a state
// checksum after every second of game time.
class ReplayRecorder : public TickSource {
public:
    explicit ReplayRecorder(TickSource& source);

    bool next(const World& world, TickInput& in) override;
    // Takes the checksum of the last tick when it ends a second; call once the
    // game has stopped, before writing replay.
    void finish(const World& world);
    // The run so far as a finished replay would hold it, without ending it.
    Replay snapshot(const World& world) const;

    Replay replay;

private:
    void takeChecksum(const World& world);
    TickSource& source;
};
