#pragma once

// Draws one whole frame from gWorld: shadow pass, plain or blurred scene pass,
// HUD and texts, overlays, object count.
void renderFrame();
