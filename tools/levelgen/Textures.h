#pragma once
#include "Image.h"

// Procedural surface textures. Those laid on repeating texture coordinates
// tile seamlessly.
Image asphaltTexture();
Image kerbTexture();
Image grassTexture();
Image sandTexture();
Image waterTexture();
Image treeTexture();      // bark left half, leaves right half
Image rockTexture();
Image barrierTexture();   // rail top half, posts bottom half
Image chequerTexture();
Image archTexture(const Typeface& bold);  // banner top half, pillars bottom half
Image snailTexture();     // skin, shell bands, eye white, pupil
