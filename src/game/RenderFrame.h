#pragma once

class World;

// Draws one whole frame from world: shadow pass, plain or blurred scene pass
// (blurring by frameTime seconds when it blurs), HUD and texts, overlays,
// object count. The polygon-offset keys are polled; while the track chooser
// takes the keys they change nothing.
void renderFrame(World& world, double frameTime, bool keysTakenByChooser = false);
// Every drawable, the ghost and the record text into the bound framebuffer, as
// a plain frame draws them (open to the benchmark); returns the number drawn.
int plainScenePass(World& world);
