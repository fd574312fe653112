#pragma once
#include <cstdint>
#include "race/TickSource.h"

// A driver that holds keys for a while, as a player does, chosen by numbers
// that are the same for a seed on every machine: full throttle and turbo,
// reversing, braking, analog steering from a gamepad for odd seeds, now and
// then a rescue or a restart. For proving that builds and machines drive alike.
class SeededDriver : public TickSource {
public:
    SeededDriver(uint64_t seed, int64_t ticks);
    bool next(const Race& race, TickInput& in) override;

private:
    uint32_t number();
    bool chance(uint32_t percent) { return number() % 100 < percent; }
    int between(int low, int high) { return low + int(number() % uint32_t(high - low + 1)); }
    void chooseHeldKeys();

    uint64_t state;
    bool analog;
    int64_t ticksLeft;
    int holdFor = 0;
    TickInput held;
};
