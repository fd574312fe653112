/*
 * Answers the lap-proof interface without driving a race: loading throws a German std::string
 * naming the scene, and every proof comes back as not proved.
 */
#include "race/LapProof.h"
#include <stdexcept>

// Placeholder until the race runs without a window.
struct RaceLevel {
    uint64_t fingerprint = 0;
};

std::shared_ptr<const RaceLevel> loadRaceLevel(const std::string& scenePath)
{
    throw std::string("Strecke " + scenePath + " kann noch nicht ohne Fenster geladen werden");
}

uint64_t fingerprintOf(const RaceLevel& level) { return level.fingerprint; }

LapProof proveRecord(const RaceLevel&, const LapRecord&) { return {false, "Pr\xfcfung noch nicht gebaut"}; }
