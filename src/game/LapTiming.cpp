#include "game/LapTiming.h"
#include "LevelLayout.h"
#include "drawables/Text.h"
#include "game/HudTexts.h"
#include "game/Tick.h"
#include "game/World.h"

namespace {

std::string twoDigits(long long value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

bool crossesFinishLine(const Vec3& previous, const Vec3& current)
{
    const bool wasBeforeLine =
        previous.x > finishLineX && previous.y > finishLineMinY && previous.y < finishLineMaxY;
    return wasBeforeLine && current.x < finishLineX;
}

double crossingFraction(const Vec3& previous, const Vec3& current)
{
    const double before = double(previous.x) - finishLineX;
    const double after = double(current.x) - finishLineX;
    if (!(before > 0.0) || !(after < 0.0))
        return 1.0;
    return before / (before - after);
}

void lapStep(World& world, const Vec3& previous, const Vec3& current)
{
    if (crossesFinishLine(previous, current)) {
        // When the snail's centre met the line inside this tick, not when the tick ended.
        const double crossedAt = world.gameTime - (1.0 - crossingFraction(previous, current)) * tickSeconds;
        if (world.lapCount < 1) {
            // The first crossing only starts the clock.
            world.lapCount = 1;
        } else {
            const double lap = crossedAt - world.lapStartTime;
            world.lastLapTime = lap;
            if (lap < world.bestLapTime) {
                world.bestLapTime = lap;
                showHudText(world, BestLapText, "Bestzeit: " + formatTime(lap));
            }
            world.lapCount += 1;
        }
        world.lapStartTime = crossedAt;
    }

    if (world.lapCount <= 0)
        return;
    world.lapTime = world.gameTime - world.lapStartTime;
    showHudText(world, TimeText, "Zeit: " + formatTime(world.lapTime));
    showHudText(world, LapText, lapText(world.lapCount));
}

std::string formatTime(double seconds)
{
    // Hundredths, truncated; the clamp keeps absurd inputs from overflowing
    // the integer conversion.
    const double hundredthsReal = seconds * 100.0;
    const double limit = 1e15;
    long long hundredthsTotal = 0;
    if (hundredthsReal >= limit)
        hundredthsTotal = static_cast<long long>(limit);
    else if (hundredthsReal > -limit)
        hundredthsTotal = static_cast<long long>(hundredthsReal);
    else if (hundredthsReal <= -limit)
        hundredthsTotal = -static_cast<long long>(limit);

    const long long whole = hundredthsTotal / 100;
    const long long minutes = whole / 60;
    const long long secs = whole - 60 * minutes;
    const long long hundredths = hundredthsTotal - 100 * whole;
    return twoDigits(minutes) + ":" + twoDigits(secs) + ":" + twoDigits(hundredths);
}

std::string lapText(int lapCount)
{
    return std::string("Runde:") + (lapCount < 10 ? " " : "") + std::to_string(lapCount);
}
