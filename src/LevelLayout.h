#pragma once
// The level's fixed numbers that the game and the level generator
// (tools/levelgen) must agree on. The generator builds the track, the sun and
// the start around them; the game times laps and draws shadows with them.

// The finish line: the plane x = finishLineX, counted between these y, crossed
// toward decreasing x (scene coordinates).
inline constexpr float finishLineX = 0.0f;
inline constexpr float finishLineMinY = -56.0f;
inline constexpr float finishLineMaxY = -41.0f;

// The frustum of the sun's shadow map: vertical field of view in degrees, near
// and far plane. It must take in the whole island.
inline constexpr float sunFieldOfViewDegrees = 75.0f;
inline constexpr float sunNear = 70.0f;
inline constexpr float sunFar = 288.0f;

// The snail model's heading is measured from a zero this many degrees away
// from the camera's; the start camera is turned by it too.
inline constexpr double snailHeadingOffsetDegrees = 88.0;
