/*
 * Mixes two poses column by column: lamp heights 2 and 4 with alpha 0.25 give 2.5.
 */
#include "game/TickPoses.h"

DrawnPose blendPoses(const DrawnPose& a, const DrawnPose& b, float alpha)
{
    DrawnPose blended;
    for (int c = 0; c < 4; ++c) {
        blended.player[c] = glm::mix(a.player[c], b.player[c], alpha);
        blended.view[c] = glm::mix(a.view[c], b.view[c], alpha);
    }
    blended.lamp = glm::mix(a.lamp, b.lamp, alpha);
    return blended;
}
