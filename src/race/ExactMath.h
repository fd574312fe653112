#pragma once

// Our own arc functions for the race. The math library's atan2f, acosf and
// asinf give other bits on arm64 than on x86-64 (they compute in float, and
// arm64's glibc is compiled with fused multiply-adds), and the tick reaches all
// three through Bullet and glm. These compute in double with the basic
// operations and sqrt alone, which IEEE rounds the same everywhere, then round
// once to float.
//
// Every program that links the race gets them under the library's names: its
// link wraps atan2f, acosf and asinf (cmake/race/CMakeLists.txt), so Bullet's
// calls reach them too. sinf, cosf, sincosf, expf and powf give the same bits
// on both families as they are (tests/determinism/FloatFunctionBits.cpp).
float exactAtan2(float y, float x);
float exactAcos(float x);
float exactAsin(float x);
