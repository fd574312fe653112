/*
 * Goes through the queued news of a frame's ticks to show their texts, then sets the running lap,
 * the turbo gauge and the needle once from the world's current state. A frame without ticks
 * returns early and leaves them as they stood.
 */
#include "game/TickPresentation.h"
#include <cmath>
#include "drawables/GraficObject.h"
#include "game/LapTiming.h"
#include "game/Records.h"
#include "game/StatusMessage.h"
#include "game/World.h"

namespace {

constexpr double needlePerKmh = 0.007;
constexpr double rescueMessageSeconds = 1.0;

const Vec3 origin(0.0f);
const Vec3 unitScale(1.0f);
const Quat noRotation(1.0f, 0.0f, 0.0f, 0.0f);

void showTurboReserve(World& world)
{
    GraficObject& gauge = world.drawable(world.turboGaugeIndex);
    // Rebuilt first, so that the new scale does not pile up on the last frame's.
    gauge.rebuildModelMatrix();
    gauge.applyTransform(origin, Vec3(1.0f, float(world.turboReserve), 1.0f), noRotation);
}

void moveNeedle(World& world, float speed)
{
    // A speed of 100 gives 0.7, which turns the needle by -1.4 radians below.
    world.needleValue = speed * needlePerKmh;
    GraficObject& needle = world.drawable(world.needleIndex);
    needle.rebuildModelMatrix();
    // Reversing turns the needle like driving forward.
    const float angle = float(-2.0 * std::fabs(world.needleValue));
    needle.applyTransform(origin, unitScale, Quat(Vec3(0.0f, 0.0f, angle)));
}

}  // namespace

void presentTicks(World& world)
{
    if (world.frameNews.empty())
        return;
    for (const TickNews& news : world.frameNews) {
        if (news.report.restarted)
            showRestartTexts(world);
        showLapReport(world, news.report, news.ghostSplit);
        if (news.report.rescued)
            showMessage(world, "Rettung!", rescueMessageSeconds);
        if (news.keptLap)
            showKeptLap(world, *news.keptLap);
    }
    // Emptied so that the next frame does not show the same news again.
    world.frameNews.clear();
    showRunningLap(world);
    showTurboReserve(world);
    moveNeedle(world, world.speed);
}
