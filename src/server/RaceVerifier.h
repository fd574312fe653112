#pragma once
#include <iosfwd>
#include <map>
#include "server/LapVerifier.h"

// The levels of the game folder (the working directory): every Scene/*.scene,
// loaded for the headless race, proving laps with proveRecord.
class RaceVerifier : public LapVerifier {
public:
    // Loads each level it finds; one that fails is named on problems (UTF-8)
    // and left out. Each level's author run is authorFolder/<level>.krr
    // (a replay), driven here; a level without one has no author time.
    RaceVerifier(std::ostream& problems, const std::string& authorFolder = "Autoren");
    const std::vector<ServedLevel>& levels() const override { return served; }
    LapProof prove(const LapRecord& record) const override;

private:
    std::vector<ServedLevel> served;
    std::map<uint64_t, std::shared_ptr<const RaceLevel>> raceLevels;
};
