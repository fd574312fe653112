#pragma once
#include "Image.h"
#include "Mesh.h"

// The sky box: a closed box in world coordinates around the island, faces
// turned inward. One texture holds the four walls as one strip that wraps
// around (top half) and the ceiling and floor (bottom half); every texel is
// the sky seen in its direction, so the faces meet without seams.
struct SkyBox {
    V3 low, high;   // the box
    V3 eye;         // the point the sky is painted for
    V3 sunDirection;
    Mesh mesh() const;
    Image texture() const;
};
