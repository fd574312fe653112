#include "race/ExactMath.h"
#include <cmath>

namespace {

constexpr double pi = 3.141592653589793116;
constexpr double halfPi = 1.570796326794896558;

// atan(t) for t in [0, 1]: two halvings, atan(t) = 2 atan(t / (1 + sqrt(1 + t^2))),
// bring t below tan(pi/16) = 0.199, where thirteen terms of the series are
// exact to about 1e-19.
double atanOfUnit(double t)
{
    for (int halving = 0; halving < 2; ++halving)
        t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double t2 = t * t;
    constexpr int lastTerm = 12;
    double sum = 1.0 / (2 * lastTerm + 1);
    for (int k = lastTerm - 1; k >= 0; --k)
        sum = 1.0 / (2 * k + 1) - t2 * sum;
    return 4.0 * t * sum;
}

// atan2 in double with the usual answers at zeros and infinities.
double atan2OfDoubles(double y, double x)
{
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    const bool left = std::signbit(x);
    double angle;
    if (ay == 0.0 && ax == 0.0)
        angle = left ? pi : 0.0;
    else if (std::isinf(ay) && std::isinf(ax))
        angle = left ? 3.0 * pi / 4.0 : pi / 4.0;
    else if (ay <= ax)
        angle = left ? pi - atanOfUnit(ay / ax) : atanOfUnit(ay / ax);
    else
        angle = left ? halfPi + atanOfUnit(ax / ay) : halfPi - atanOfUnit(ax / ay);
    return std::copysign(angle, y);
}

// sqrt(1 - x^2) without losing the digits near |x| = 1.
double cosineOfSine(double x) { return std::sqrt((1.0 - x) * (1.0 + x)); }

}  // namespace

float exactAtan2(float y, float x)
{
    if (std::isnan(y) || std::isnan(x))
        return y + x;
    return float(atan2OfDoubles(y, x));
}

float exactAcos(float x)
{
    if (std::isnan(x) || std::fabs(x) > 1.0f)
        return std::nanf("");
    return float(atan2OfDoubles(cosineOfSine(x), x));
}

float exactAsin(float x)
{
    if (std::isnan(x) || std::fabs(x) > 1.0f)
        return std::nanf("");
    return float(atan2OfDoubles(x, cosineOfSine(x)));
}

// The library's names, for the linker's --wrap: every call of atan2f, acosf
// or asinf in a program that links the race comes here.
extern "C" {
float __wrap_atan2f(float y, float x) { return exactAtan2(y, x); }
float __wrap_acosf(float x) { return exactAcos(x); }
float __wrap_asinf(float x) { return exactAsin(x); }
}
