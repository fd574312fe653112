#pragma once
#include "Mesh.h"

// The player: a snail with its head toward +y, z up, the sole of its foot at
// z = -0.9 (the model origin sits 0.9 above the ground contact). It fits the
// physics chassis: 1 wide, 3 long.
Mesh snailMesh();
