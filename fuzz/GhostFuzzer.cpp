// A lap from elsewhere as the game takes it for a ghost: a record file named
// with --geist, or a lap downloaded from a leaderboard, proved on the
// shipped Inselrunde. The first byte chooses the way in and whether the
// record's checksum is made right after the mutation, so that changed
// records reach the proof and the race. A lap comes back only when it is of
// this level and has a pose for every tick of its time; otherwise there is
// one line that says why, in the font's Latin-1.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include "FuzzInput.h"
#include "race/LoadRaceLevel.h"
#include "race/RaceLevel.h"
#include "replay/GhostProof.h"

namespace {

const RaceLevel& shippedLevel()
{
    static const std::shared_ptr<const RaceLevel> level = [] {
        std::filesystem::current_path(KR_SOURCE_DIR);
        return loadRaceLevel("Scene/track1.scene");
    }();
    return *level;
}

// One line the game prints: no line break, nothing the font cannot draw.
bool isOneLine(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    return !text.empty() && text.size() < 400;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const RaceLevel& level = shippedLevel();
    if (size < 1)
        return 0;
    const bool reseal = data[0] & 1;
    const bool fromFile = data[0] & 2;
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (reseal)
        resealRecord(bytes);

    std::optional<LapRecord> lap;
    std::string problem;
    if (fromFile) {
        const std::string& path = writeFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), ".rekord");
        lap = proveGhostFile(path, level, problem);
        if (!lap && problem.rfind("Fehler: Die Runde in \"", 0) != 0)
            abort();
    } else {
        GhostProof proof = proveGhost(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), level);
        lap = std::move(proof.lap);
        problem = proof.problem;
    }
    if (lap) {
        if (lap->levelFingerprint != level.fingerprint || lap->poses.size() != posesForLap(lap->lapSeconds) ||
            lap->poses.empty())
            abort();
    } else if (!isOneLine(problem)) {
        abort();
    }
    return 0;
}
