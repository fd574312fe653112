#pragma once
#include <cstdint>

class Race;

// A fingerprint of what a replay must reproduce: the chassis pose and motion,
// the steering, the turbo, the lap count and the tick. Two runs with the same
// input give the same value bit for bit; any drift changes it.
uint64_t stateChecksum(const Race& race);
