#pragma once

// Caps the frame rate: says how long to sleep after a frame so that frames
// start one period apart. A frame that ran late starts the next period from
// now instead of rushing to catch up.
class FramePacer {
public:
    explicit FramePacer(int framesPerSecond);

    // Seconds to sleep after a frame that ended at now (seconds, any steady clock).
    double sleepAfterFrame(double now);

    double period = 0.0;  // 0: no cap

private:
    double nextStart = -1.0;
};
