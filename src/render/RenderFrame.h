#pragma once

class World;

// Draws one whole frame from gWorld: shadow pass, plain or blurred scene pass,
// HUD and texts, overlays, object count.
void renderFrame();
// The same for a given world, blurring by frameTime seconds when it blurs.
void renderFrame(World& world, double frameTime);
