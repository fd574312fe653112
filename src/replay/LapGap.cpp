#include "replay/LapGap.h"
#include <cmath>
#include "base/TimeText.h"

std::string lapGapText(double lapSeconds, double recordSeconds)
{
    const double gap = lapSeconds - recordSeconds;
    // Hundredths are truncated like every other time on screen; a gap that
    // shows as zero is no gain.
    return (gap < 0.0 && formatTime(-gap) != "00:00:00" ? "-" : "+") + formatTime(std::fabs(gap));
}
