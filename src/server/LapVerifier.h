#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "race/RaceLevel.h"  // fingerprintText: 16 lower-case hex digits
#include "replay/LapProof.h"
#include "scene/Medals.h"
#include "server/TrackMapSvg.h"

// A track's author lap: the best lap of its shipped author run, driven by the
// server at start. It shows on the boards as "Autor" (no player, no place)
// and sets the medals; no player may send the author run as their own.
struct AuthorLap {
    double seconds = 0.0;
    std::vector<double> gateSplits;
    LapTrace trace;
    std::vector<double> lapTimes;  // of every lap the author run drives: none is a player's lap
};

// A level the server keeps a board for.
struct ServedLevel {
    std::string name;         // the scene's file name without ".scene"
    std::string fingerprint;  // 16 hex digits, as the API and the store name it
    uint64_t fingerprintValue = 0;
    std::string physicsHash;  // 16 hex digits: physicsCheckHash of the level; empty when not driven
    std::string title;        // the track's name from its facts (Inselrunde); empty: as name
    std::shared_ptr<const TrackMap> map;  // the level's centre line and gates; none: no map
    MedalSteps medals;
    std::optional<AuthorLap> author;

    const std::string& shownName() const { return title.empty() ? name : title; }
};

// Proves laps by driving them again. The server is given one; tests of the
// HTTP side give it a stand-in that needs no physics.
class LapVerifier {
public:
    virtual ~LapVerifier() = default;
    virtual const std::vector<ServedLevel>& levels() const = 0;
    // Called from several verification threads at once. The reason is UTF-8.
    virtual LapProof prove(const LapRecord& record) const = 0;
};
