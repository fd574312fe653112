/*
 * Turns seconds into clock text by cutting to whole hundredths once and splitting that integer, so
 * the three fields cannot disagree through rounding.
 */
#include "base/TimeText.h"

namespace {

std::string twoDigits(long long value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::string formatTime(double seconds)
{
    // Hundredths, truncated; the clamp keeps absurd inputs from overflowing
    // the integer conversion.
    const double hundredthsReal = seconds * 100.0;
    const double limit = 1e15;
    // NaN fails all three comparisons below and so keeps this zero, giving 00:00:00.
    long long hundredthsTotal = 0;
    if (hundredthsReal >= limit)
        hundredthsTotal = static_cast<long long>(limit);
    else if (hundredthsReal > -limit)
        hundredthsTotal = static_cast<long long>(hundredthsReal);
    else if (hundredthsReal <= -limit)
        hundredthsTotal = -static_cast<long long>(limit);

    // 83.456 s gives 8345 hundredths: whole 83, minutes 1, secs 23, hundredths 45, so 01:23:45.
    const long long whole = hundredthsTotal / 100;
    const long long minutes = whole / 60;
    const long long secs = whole - 60 * minutes;
    const long long hundredths = hundredthsTotal - 100 * whole;
    return twoDigits(minutes) + ":" + twoDigits(secs) + ":" + twoDigits(hundredths);
}
