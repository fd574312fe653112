#pragma once

class World;

// The two passes every plain frame runs, open to the benchmark so that it
// times exactly what the renderer draws.
// The sun's depth into the shadow-map target (the caller sets the polygon offset).
void shadowPass(World& world);
// Every drawable into the bound framebuffer; returns the number drawn.
int plainScenePass(World& world);
