#pragma once
#include "Image.h"
#include "Mesh.h"

// The speed and turbo gauges in the bottom right corner, in the HUD's own
// coordinates (x from -4/3 to 4/3, y from -1 to 1). All four pieces share
// hud.tga.
namespace hud {

// Needle turn per km/h, clockwise (the game turns it by -2 * 0.007 rad).
constexpr double radiansPerKmh = 2.0 * 0.007;
constexpr double maxKmh = 200.0;
// The needle rests at 0 km/h pointing here, so that 100 km/h is straight up.
constexpr double restAngle = 1.5707963267948966 + 100.0 * radiansPerKmh;

const V3 dialCentre(1.02, -0.66, 0.0);
constexpr double dialRadius = 0.27;
const V3 turboBase(0.59, -0.89, 0.0);
constexpr double turboHeight = 0.46;

// Depths: smaller is in front.
constexpr double backDepth = -0.3, dialDepth = -0.4, turboDepth = -0.45, needleDepth = -0.5;

Mesh back();    // plate behind the turbo bar, rim around the dial, label
Mesh dial();    // the dial face, centred on its own origin
Mesh needle();  // pivots about its own origin, pointing at 0 km/h
Mesh turbo();   // bar standing on its own y = 0
Image texture(const Typeface& bold);

}  // namespace hud
