#include "replay/SeededDriver.h"

SeededDriver::SeededDriver(uint64_t seed, int64_t ticks)
    : state(seed * 0x9e3779b97f4a7c15ull + 1), analog(seed % 2 == 1), ticksLeft(ticks)
{
}

// A linear congruential generator, not <random>'s distributions: the standard
// leaves their results to the library.
uint32_t SeededDriver::number()
{
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t(state >> 33);
}

bool SeededDriver::next(const Race&, TickInput& in)
{
    if (ticksLeft-- <= 0)
        return false;
    if (holdFor-- <= 0)
        chooseHeldKeys();
    in = held;
    // Rescue and restart are presses: one tick each.
    held.rescue = false;
    held.restart = false;
    return true;
}

void SeededDriver::chooseHeldKeys()
{
    holdFor = between(6, 90);
    TickInput keys;
    keys.up = chance(70);
    keys.down = !keys.up && chance(50);
    keys.brake = chance(8);
    keys.turbo = keys.up && chance(25);
    if (analog) {
        keys.steer = float(between(-127, 127)) / 127.0f;
    } else {
        const uint32_t side = number() % 3;
        keys.left = side == 1;
        keys.right = side == 2;
    }
    keys.rescue = chance(4);
    keys.restart = chance(2);
    held = keys;
}
