/*
 * Runs one game session from a replay or from live input, and records it either way. prepare reads
 * or checks the files, begin installs the tick sources, and end detaches them and gives the exit
 * status. The sources form a chain: the recorder wraps whatever tickSource() returns, which is the
 * replay player during playback.
 */
#include "game/ReplaySession.h"
#include <ostream>
#include "game/CommandLine.h"
#include "game/PlayerTicks.h"
#include "game/World.h"
#include "race/RaceLevel.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayFormat.h"
#include "replay/RecordReplay.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"

ReplaySession::ReplaySession(const CommandLineOptions& options, std::ostream& out_)
    : recordPath(options.recordPath),
      playPath(options.replayPath),
      out(out_)
{
}

// The global tick source is a non-owning pointer, so it is reset before the members it may point
// to are destroyed.
ReplaySession::~ReplaySession() { setTickSource(nullptr); }

bool ReplaySession::prepare(std::string& message)
{
    // A record file carries the replay of the run that set it.
    if (!playPath.empty() && isRecordFile(playPath))
        return readRecordReplay(playPath, played, message);
    // Playback wins when both paths are given: the record path is then neither checked here nor
    // written in end.
    if (!playPath.empty())
        return readReplayFile(playPath, played, message);
    if (!recordPath.empty())
        return replayPathWritable(recordPath, message);
    return true;
}

bool ReplaySession::begin(const Race& race, std::string& message)
{
    if (!playPath.empty() && played.levelFingerprint != race.level->fingerprint) {
        message = "Fehler: Die Aufzeichnung \"" + playPath + "\" wurde auf Strecke " +
                  fingerprintText(played.levelFingerprint) + " gefahren, diese ist Strecke " +
                  fingerprintText(race.level->fingerprint) + " (andere Strecke oder andere Regeln).";
        return false;
    }
    if (!playPath.empty()) {
        player = std::make_unique<ReplayPlayer>(played, out);
        // Must precede the recorder, which is built around the current source.
        setTickSource(player.get());
    }
    // Every run is recorded: a lap that sets a record keeps the run's input as its proof.
    recorder = std::make_unique<ReplayRecorder>(tickSource());
    setTickSource(recorder.get());
    return true;
}

void ReplaySession::restartRun()
{
    // Without this the new recorder would wrap the old one, which the assignment destroys. It also
    // means a restarted run takes live input, even after playback.
    setTickSource(nullptr);
    recorder = std::make_unique<ReplayRecorder>(tickSource());
    setTickSource(recorder.get());
}

std::string ReplaySession::runSoFar(const World& world) const
{
    // Empty until begin has made a recorder.
    return recorder ? encodeReplay(recorder->snapshot(world)) : std::string();
}

int ReplaySession::end(const World& world, std::string& message)
{
    setTickSource(nullptr);
    if (player) {
        // A diverged replay returns 1 without filling message.
        if (player->diverged())
            return 1;
        player->reportEnd(world);
        return 0;
    }
    if (recorder && !recordPath.empty()) {
        recorder->finish(world);
        if (!writeReplayFile(recordPath, recorder->replay, message))
            return 1;
        out << "Aufzeichnung gespeichert: " << recordPath << " (" << recorder->replay.ticks.size() << " Ticks)"
            << std::endl;
    }
    return 0;
}
