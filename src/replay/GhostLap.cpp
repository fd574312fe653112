/*
 * Turns unevenly timed samples of a lap into poses at a fixed rate, and reads such a list back at
 * any lap time by blending the two neighbours.
 */
#include "replay/GhostLap.h"
#include <algorithm>
#include <cmath>

GhostPose blendGhostPoses(const GhostPose& a, const GhostPose& b, float t)
{
    GhostPose pose;
    pose.position = glm::mix(a.position, b.position, t);
    pose.orientation = glm::normalize(glm::slerp(a.orientation, b.orientation, t));
    return pose;
}

std::vector<GhostPose> resampleLap(const std::vector<TimedPose>& samples, double lapSeconds)
{
    std::vector<GhostPose> poses(posesForLap(lapSeconds));
    // The list keeps its full length with default poses, so its size depends on the lap time
    // alone.
    if (samples.empty())
        return poses;
    // It only moves forward, as both the samples and the pose times increase.
    size_t next = 0;  // first sample later than the pose's time
    for (size_t k = 0; k < poses.size(); ++k) {
        const double t = double(k) / ghostPosesPerSecond;
        while (next < samples.size() && samples[next].lapSeconds <= t)
            ++next;
        if (next == 0) {
            poses[k] = samples.front().pose;
        } else if (next == samples.size()) {
            poses[k] = samples.back().pose;
        } else {
            const TimedPose& a = samples[next - 1];
            const TimedPose& b = samples[next];
            const double span = b.lapSeconds - a.lapSeconds;
            // Samples at 0.49 s and 0.51 s give pose 30 (t = 0.5 s) a blend of about one half.
            const float f = span > 0.0 ? float((t - a.lapSeconds) / span) : 1.0f;
            poses[k] = blendGhostPoses(a.pose, b.pose, f);
        }
    }
    return poses;
}

GhostPose ghostPoseAt(const std::vector<GhostPose>& poses, double lapSeconds)
{
    const double last = double(poses.size() - 1);
    const double at = std::clamp(lapSeconds * ghostPosesPerSecond, 0.0, last);  // NaN stays NaN: caught below
    if (!(at >= 0.0))
        return poses.front();
    // A lap time of 0.51 s gives at = 30.6: pose 30 blended 0.6 of the way to pose 31.
    const size_t k = size_t(at);
    if (k + 1 >= poses.size())
        return poses.back();
    return blendGhostPoses(poses[k], poses[k + 1], float(at - double(k)));
}
