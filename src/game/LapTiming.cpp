#include "game/LapTiming.h"
#include "drawables/GraficObject.h"
#include "game/FollowCamera.h"
#include "game/HudTexts.h"
#include "game/Keys.h"
#include "game/Records.h"
#include "game/World.h"
#include "replay/LapGap.h"

namespace {

constexpr double splitMessageSeconds = 2.0;

// The split at gate (counted from 1) of the ghost shown, when its lap has one.
const double* ghostSplitAt(const World& world, int gate)
{
    const LapRecord* ghostLap = comparedGhostLap(world);
    if (!ghostLap || gate < 1 || size_t(gate) > ghostLap->gateSplits.size())
        return nullptr;
    return &ghostLap->gateSplits[size_t(gate - 1)];
}

}  // namespace

void showLaps(World& world, const TickReport& report)
{
    if (report.lap && report.lap->bestOfRun)
        showHudText(world, BestLapText, "Bestzeit: " + formatTime(report.lap->seconds));
    if (report.gate)
        showMessage(world, splitText(report.gate->split, ghostSplitAt(world, report.gate->gate)), splitMessageSeconds);
    if (world.lapCount <= 0)
        return;
    showHudText(world, TimeText, "Zeit: " + formatTime(world.lapTime));
    showHudText(world, LapText, lapText(world.lapCount));
}

void showRestart(World& world)
{
    showHudText(world, TimeText, "Zeit: --:--:--");
    showHudText(world, LapText, lapText(world.lapCount));
    world.freeCamera = false;
    const Vec4 placement = world.drawable(world.playerIndex).modelMatrix * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    followCamera(world, world.pose, placement, sceneUpInEye(world));
}

std::string lapText(int lapCount)
{
    return std::string("Runde:") + (lapCount < 10 ? " " : "") + std::to_string(lapCount);
}

std::string splitText(double split, const double* ghostSplit)
{
    return ghostSplit ? lapGapText(split, *ghostSplit) : formatTime(split);
}
