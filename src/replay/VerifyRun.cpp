/*
 * Proves a recorded run by driving it again without a window. The file and level are read and
 * matched by fingerprint before the first tick; then each tick's input passes from the player
 * through the recorder into the race, and the tick's report goes back the same way before the
 * records see it. A divergence or a record that fails its proof gives exit code 1.
 */
#include "replay/VerifyRun.h"
#include "base/LoadError.h"
#include <cstdio>
#include <ostream>
#include <sstream>
#include "race/FloatEnvironment.h"
#include "race/LoadRaceLevel.h"
#include "race/Race.h"
#include "race/RaceLevel.h"
#include "race/StateChecksum.h"
#include "replay/LapProof.h"
#include "replay/RecordFile.h"
#include "replay/RecordKeeper.h"
#include "replay/RecordReplay.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"

std::string stateHashLine(const Race& race)
{
    // Sixteen hex digits for 64 bits, plus the terminating null.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(stateChecksum(race)));
    return "Zustand bei Tick " + std::to_string(race.tickCount) + ": " + hex;
}

int verifyRun(const VerifyRequest& request, std::ostream& out, std::ostream& err,
              const std::function<void()>& started, const std::function<void(const LapRecord&)>& recordSaved)
{
    const bool isRecord = isRecordFile(request.path);
    Replay replay;
    std::string message;
    if (!(isRecord ? readRecordReplay(request.path, replay, message)
                   : readReplayFile(request.path, replay, message))) {
        err << message << std::endl;
        return 1;
    }
    std::shared_ptr<const RaceLevel> level;
    try {
        level = loadRaceLevel(request.scenePath);
    } catch (const LoadError& problem) {
        err << "Fehler: " << problem.what() << std::endl;
        return 1;
    }
    // Input driven on another level or under other rules would only diverge, so it is refused
    // before started is called and before a tick is driven.
    if (replay.levelFingerprint != level->fingerprint) {
        err << "Fehler: Die Aufzeichnung \"" << request.path << "\" wurde auf Strecke " << fingerprintText(replay.levelFingerprint)
            << " gefahren, " << request.scenePath << " ist Strecke " << fingerprintText(level->fingerprint)
            << " (andere Strecke oder andere Regeln)." << std::endl;
        return 1;
    }

    if (started)
        started();
    Race race(level);
    ReplayPlayer player(replay, out);
    // Every run is recorded: a lap that sets a record keeps the run's input as its proof.
    ReplayRecorder recorder(player);
    RecordKeeper records;
    openRecords(records, request.scenePath, level->fingerprint, request.useRecordFiles);
    if (request.useRecordFiles)
        knowAuthorTime(records, level, request.scenePath);
    records.saved = recordSaved;
    // Holds recorder and race by reference. Both are declared before records and so outlive it.
    // The snapshot is taken when the function is called, so it holds the run up to that tick.
    records.runInputs = [&recorder, &race] {
        const std::string bytes = encodeReplay(recorder.snapshot(race));
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    TickInput in;
    while (recorder.next(race, in)) {
        const TickReport report = raceTick(race, in);
        if (!report.floatEnvironmentRestored.empty())
            err << floatEnvironmentLine(report.floatEnvironmentRestored) << std::endl;
        recorder.ticked(race, report);
        keepRecordTick(records, race, report);
        saveRecords(records);
        // The test for > 0 comes first because a remainder by zero is undefined. With hashEvery
        // 60, lines appear after ticks 60, 120 and so on.
        if (request.hashEvery > 0 && race.tickCount % request.hashEvery == 0)
            out << stateHashLine(race) << std::endl;
    }
    // After a divergence the player gives no more input, which also ends the loop above, so the
    // end of the loop alone does not mean the run was driven to its end.
    if (player.diverged())
        return 1;
    player.reportEnd(race);

    // A replay is proved by its checksums alone. A record file also stores a lap, which has to be
    // checked against the level separately.
    if (isRecord) {
        const RecordReadResult stored = readRecordFile(request.path);
        const LapProof proof = proveRecord(*level, stored.record);
        if (!proof.proved) {
            err << "Fehler: Die Rekorddatei \"" << request.path << "\" h\xe4lt nicht, was sie verspricht: "
                << proof.reason << "." << std::endl;
            return 1;
        }
    }
    return 0;
}
