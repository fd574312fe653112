#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "race/RaceLevel.h"  // fingerprintText: 16 lower-case hex digits
#include "replay/LapProof.h"

// A level the server keeps a board for.
struct ServedLevel {
    std::string name;         // the scene's file name without ".scene"
    std::string fingerprint;  // 16 hex digits, as the API and the store name it
    uint64_t fingerprintValue = 0;
    std::string physicsHash;  // 16 hex digits: physicsCheckHash of the level; empty when not driven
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
