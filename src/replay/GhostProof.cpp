/*
 * Decides whether a record from outside may race as a ghost, with the cheap checks first: it must
 * decode, belong to this level and hold a run that is not too long before proveRecord drives it.
 * proveGhost stops at the first failure and leaves a German phrase without subject or full stop in
 * problem. proveGhostFile reads the file and builds the whole sentence around that phrase.
 */
#include "replay/GhostProof.h"
#include <cstdio>
#include "base/SafeWrite.h"
#include "replay/LapProof.h"
#include "replay/RecordFile.h"
#include "replay/ReplayFormat.h"

namespace {

// A record file is a lap and its run; the leaderboard takes none larger.
constexpr size_t largestGhostFile = 1 << 20;

}  // namespace

GhostProof proveGhost(const uint8_t* data, size_t size, const RaceLevel& level,
                      const std::function<bool()>& keepGoing)
{
    GhostProof result;
    const RecordReadResult read = decodeRecord(data, size);
    if (read.problem != RecordProblem::Ok) {
        result.problem = "ist unbrauchbar (" + describeProblem(read) + ")";
        return result;
    }
    if (read.record.levelFingerprint != level.fingerprint) {
        // 16 hex digits and the terminating zero.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(read.record.levelFingerprint));
        result.problem = std::string("geh\xf6rt zu Strecke ") + hex;
        return result;
    }
    // A run is driven from its first tick: one too long is refused before,
    // as the leaderboard refuses it.
    Replay run;
    int version = 0;
    const std::string inputs(read.record.runInputs.begin(), read.record.runInputs.end());
    // Only the length is judged here. Inputs that do not decode fall through to proveRecord, which
    // refuses them with its own reason. A run of exactly 15 * 60 * 60 = 54000 ticks is still
    // driven.
    if (decodeReplay(inputs, run, version) == ReplayReadError::None &&
        int64_t(run.ticks.size()) > longestProvedRunTicks) {
        result.problem = "f\xe4hrt l\xe4nger als 15 Minuten Spielzeit";
        return result;
    }
    const LapProof proof = proveRecord(level, read.record, keepGoing);
    if (!proof.proved) {
        result.problem = "h\xe4lt nicht, was sie verspricht: " + proof.reason;
        return result;
    }
    result.lap = read.record;
    return result;
}

std::optional<LapRecord> proveGhostFile(const std::string& path, const RaceLevel& level, std::string& message)
{
    const std::string named = "Die Runde in \"" + path + "\"";
    std::string bytes, reason;
    bool tooLarge = false;
    if (!readFileLimited(path, largestGhostFile, bytes, tooLarge, reason)) {
        message = "Fehler: " + named + " l\xe4" "sst sich nicht lesen: " + reason + ".";
        return std::nullopt;
    }
    if (tooLarge) {
        // The literal is split after \xdf because the hex escape would otherwise take the
        // following e as another digit.
        message = "Fehler: " + named + " ist keine Rekorddatei (gr\xf6\xdf" "er als 1 MiB).";
        return std::nullopt;
    }
    GhostProof proof = proveGhost(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), level);
    if (!proof.lap)
        message = "Fehler: " + named + " " + proof.problem + ".";
    // lap is a member of the local, so without the move the return would copy its poses and
    // inputs.
    return std::move(proof.lap);
}
