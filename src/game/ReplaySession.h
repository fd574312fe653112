#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include "replay/Replay.h"

struct CommandLineOptions;
class World;
class ReplayRecorder;
class ReplayPlayer;

// What --record and --replay add to a game: the file read before any window
// opens, the tick source while it runs, the lines and the file at its end.
class ReplaySession {
public:
    ReplaySession(const CommandLineOptions& options, std::ostream& out);
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    // Reads the replay to play, or checks that the recording can be written.
    // Returns false with a German message naming the file.
    bool prepare(std::string& message);
    // Hands the world the tick source for the run: the replay or the player,
    // recorded. A replay of another level or of other rules is refused: false
    // with a German message naming both.
    bool begin(World& world, std::string& message);
    // Reports how the replay ended or writes the recording; hands the world
    // the player's tick source again. Returns the exit code.
    int end(World& world, std::string& message);
    // A new run from a fresh start on a new world (a track chosen in the
    // game): the recording for a record's proof begins again. Only free play
    // changes track, so there is no replay to follow.
    void restartRun(World& world);
    // The replay of the run up to now, for a record to prove its time.
    std::string runSoFar(const World& world) const;

private:
    std::string recordPath;
    std::string playPath;
    std::ostream& out;
    Replay played;
    std::unique_ptr<ReplayRecorder> recorder;
    std::unique_ptr<ReplayPlayer> player;
};
