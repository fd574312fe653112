#pragma once

class World;

// Draws one whole frame from gWorld: shadow pass, plain or blurred scene pass,
// HUD and texts, overlays, object count.
void renderFrame();
// The same for a given world, blurring by frameTime seconds when it blurs.
void renderFrame(World& world, double frameTime);
// Every drawable, the ghost and the record text into the bound framebuffer, as
// a plain frame draws them (open to the benchmark); returns the number drawn.
int plainScenePass(World& world);
