/*
 * Gathers poses tick by tick and, when the line is crossed, resamples the lap just ended before
 * starting the next one's samples. The tick around a crossing serves both laps, timed once from
 * each lap's start.
 */
#include "replay/LapCapture.h"
#include "race/Race.h"

std::optional<CapturedLap> captureTick(LapCapture& capture, double gameTime, int32_t lapCount, double lapStartTime,
                                       const GhostPose& pose, bool crossedLine, std::optional<double> lapEnded)
{
    std::optional<CapturedLap> finished;
    if (lapCount <= 0) {
        capture.samples.clear();
        capture.lapCount = 0;
    } else if (crossedLine) {
        // The lap before (if one was being captured) ends where the next begins.
        if (capture.lapCount >= 1 && lapEnded) {
            // Timed from the old lap's start, so the resampling has a sample from the crossing
            // tick to blend the finish with.
            capture.samples.push_back({gameTime - capture.lapStartTime, pose});
            CapturedLap lap;
            // The lapCount passed in may already be the next lap's.
            lap.lapNumber = capture.lapCount;
            lap.lapSeconds = *lapEnded;
            lap.poses = resampleLap(capture.samples, lap.lapSeconds);
            finished = std::move(lap);
        }
        capture.samples.clear();
        // If the last tick was at 10.00 s and the lap began at 10.01 s, this sample lies at -0.01
        // s, and pose 0 is blended across the line.
        if (capture.hasLastTick)
            capture.samples.push_back({capture.lastTickTime - lapStartTime, capture.lastTickPose});
        capture.samples.push_back({gameTime - lapStartTime, pose});
        capture.lapCount = lapCount;
        capture.lapStartTime = lapStartTime;
    } else {
        capture.samples.push_back({gameTime - lapStartTime, pose});
    }
    // Kept up before the first lap too, so that lap 1 also gets its sample from before the line.
    capture.hasLastTick = true;
    capture.lastTickTime = gameTime;
    capture.lastTickPose = pose;
    return finished;
}

std::optional<CapturedLap> captureRaceTick(LapCapture& capture, const Race& race, const TickReport& report)
{
    return captureTick(capture, race.gameTime, race.lapCount, race.lapStartTime,
                       GhostPose{race.pose.modelPosition, race.pose.orientation},
                       report.lapStarted || report.lap.has_value(),
                       report.lap ? std::optional<double>(report.lap->seconds) : std::nullopt);
}
