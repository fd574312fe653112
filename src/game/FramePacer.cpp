#include "game/FramePacer.h"

FramePacer::FramePacer(int framesPerSecond) : period(framesPerSecond > 0 ? 1.0 / framesPerSecond : 0.0) {}

double FramePacer::sleepAfterFrame(double now)
{
    if (period <= 0.0)
        return 0.0;
    nextStart = nextStart < 0.0 ? now + period : nextStart + period;
    if (nextStart <= now) {
        // Behind by a whole period or more: no burst of short frames to catch up.
        nextStart = now;
        return 0.0;
    }
    return nextStart - now;
}
