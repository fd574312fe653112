#pragma once
#include <optional>
#include <string>
#include <vector>
#include "Math.h"
#include "scene/GateLine.h"
#include "scene/Medals.h"

// What the game knows of a level beside its scene: its name, the finish line,
// the checkpoint gates in driving order, the sun's shadow frustum and the
// heading offset of the snail model.
struct LevelFacts {
    std::string name;
    GateLine finish;
    std::vector<GateLine> gates;
    float sunFieldOfViewDegrees = 0.0f;
    float sunNear = 0.0f;
    float sunFar = 0.0f;
    float snailHeadingOffsetDegrees = 0.0f;
    MedalSteps medals;  // the defaults when the file names none
};

// "Scene/track1.scene" has "Scene/track1.strecke".
std::string levelFactsPathFor(const std::string& scenePath);

// The facts, or the German line that says why the level cannot be played.
struct LevelFactsRead {
    std::optional<LevelFacts> facts;
    std::string problem;
};

// Reads a level's facts file: the centre line's line rules, and the keys
// "name WORD", "ziel AX AY BX BY Z", one "tor AX AY BX BY Z" per gate (2 to 16),
// "sonne FOV NEAR FAR" and "kurs DEGREES", each but "tor" exactly once, and
// at most once "medaillen GOLD SILBER BRONZE" (percent over the author time,
// increasing).
// Never throws.
LevelFactsRead readLevelFacts(const std::string& path);
LevelFactsRead parseLevelFacts(const std::string& bytes, const std::string& path);
