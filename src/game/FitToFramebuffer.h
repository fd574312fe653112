#pragma once

class World;

// Makes the world draw into a framebuffer of this size: the viewport, the
// camera's aspect and projection, the HUD's aspect and the motion-blur target.
// A minimised window (a side of 0) changes nothing; returns whether the
// framebuffer can be drawn into.
bool fitToFramebuffer(World& world, int width, int height);
