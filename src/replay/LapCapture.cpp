#include "replay/LapCapture.h"

std::optional<CapturedLap> captureTick(LapCapture& capture, double gameTime, int32_t lapCount, double lapStartTime,
                                       const GhostPose& pose)
{
    std::optional<CapturedLap> finished;
    if (lapCount <= 0) {
        capture.samples.clear();
        capture.lapCount = 0;
    } else if (lapCount != capture.lapCount || lapStartTime != capture.lapStartTime) {
        // This tick crossed the line: the lap before (if one ran) ends where the next begins.
        if (capture.lapCount >= 1 && lapCount == capture.lapCount + 1) {
            capture.samples.push_back({gameTime - capture.lapStartTime, pose});
            CapturedLap lap;
            lap.lapNumber = capture.lapCount;
            lap.lapSeconds = lapStartTime - capture.lapStartTime;
            lap.poses = resampleLap(capture.samples, lap.lapSeconds);
            finished = std::move(lap);
        }
        capture.samples.clear();
        if (capture.hasLastTick)
            capture.samples.push_back({capture.lastTickTime - lapStartTime, capture.lastTickPose});
        capture.samples.push_back({gameTime - lapStartTime, pose});
        capture.lapCount = lapCount;
        capture.lapStartTime = lapStartTime;
    } else {
        capture.samples.push_back({gameTime - lapStartTime, pose});
    }
    capture.hasLastTick = true;
    capture.lastTickTime = gameTime;
    capture.lastTickPose = pose;
    return finished;
}
