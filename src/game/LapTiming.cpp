/*
 * Writes lap times, lap count and gate splits to the HUD, and resets the lap texts and camera on a
 * restart. After a tick, the report's one-off events are shown first, then the running time and
 * count.
 */
#include "game/LapTiming.h"
#include "drawables/GraficObject.h"
#include "game/FollowCamera.h"
#include "game/HudTexts.h"
#include "game/StatusMessage.h"
#include "game/Records.h"
#include "game/World.h"
#include "replay/LapGap.h"

namespace {

constexpr double splitMessageSeconds = 2.0;

}  // namespace

void showLapReport(World& world, const TickReport& report, const std::optional<double>& ghostSplit)
{
    if (report.lap && report.lap->bestOfRun)
        showHudText(world, BestLapText, "Bestzeit: " + formatTime(report.lap->seconds));
    if (report.gate)
        showMessage(world, splitText(report.gate->split, ghostSplit ? &*ghostSplit : nullptr), splitMessageSeconds);
}

void showRunningLap(World& world)
{
    // Before the first lap counts, both texts stay as they were, such as the dashes a restart
    // wrote.
    if (world.lapCount <= 0)
        return;
    showHudText(world, TimeText, "Zeit: " + formatTime(world.lapTime));
    showHudText(world, LapText, lapText(world.lapCount));
}

void showLaps(World& world, const TickReport& report)
{
    // The ghost's split is looked up only when the tick passed a gate, since the gate's number
    // comes from the report.
    showLapReport(world, report, report.gate ? comparedGhostSplit(world, report.gate->gate) : std::nullopt);
    showRunningLap(world);
}

// The best lap is left alone, so it stays on screen through a restart.
void showRestartTexts(World& world)
{
    showHudText(world, TimeText, "Zeit: --:--:--");
    showHudText(world, LapText, lapText(world.lapCount));
}

void showRestart(World& world)
{
    showRestartTexts(world);
    world.freeCamera = false;
    // Multiplying the matrix by the origin yields the player's position in the world, which the
    // camera is then set behind.
    const Vec4 placement = world.drawable(world.playerIndex).modelMatrix * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    followCamera(world, world.camera->view, world.pose, placement);
}

std::string lapText(int lapCount)
{
    // The padding keeps "Runde: 9" and "Runde:10" equally long.
    return std::string("Runde:") + (lapCount < 10 ? " " : "") + std::to_string(lapCount);
}

std::string splitText(double split, const double* ghostSplit)
{
    return ghostSplit ? lapGapText(split, *ghostSplit) : formatTime(split);
}
