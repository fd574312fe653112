#pragma once
#include "Math.h"
#include "autopilot/CentreLine.h"

class World;
class FakeInput;

// Drives the snail along a centre line with the player's own keys: Up, Space
// and the cursor keys, chosen afresh before every update.
class Autopilot {
public:
    struct Limits {
        float topSpeed;     // km/h on straights
        float cornerSpeed;  // km/h where the line turns by a right angle ahead
    };

    Autopilot(const CentreLine& line, FakeInput& input, Limits limits);

    // Sets the keys for the next update.
    void chooseKeys(const World& world);

    // Aim this far left of the centre line (negative: right); used to leave the road.
    float aimOffset = 0.0f;
    // Index on the line the snail is nearest to.
    int progress = -1;
    // How far the snail has strayed from the centre line at most.
    float worstDeviation = 0.0f;

private:
    const CentreLine& line;
    FakeInput& input;
    Limits limits;
};

// The snail in scene coordinates.
Vec3 snailPosition(const World& world);
Vec3 snailForward(const World& world);
float snailSpeed(const World& world);
