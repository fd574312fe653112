#pragma once

class World;

// The least a frame can cost on this machine: every pixel of the window lit
// once by the game's own "phong" program, reading the sun's shadow map (four
// comparison taps) and a mip-mapped level texture, as a scene pixel does. One
// window-filling quad, no overdraw, no shadow pass.
class PixelFloor {
public:
    explicit PixelFloor(World& world);
    ~PixelFloor();
    PixelFloor(const PixelFloor&) = delete;
    PixelFloor& operator=(const PixelFloor&) = delete;

    // Clears and draws the quad into the bound framebuffer (not timed here).
    void draw();

private:
    World& world;
    unsigned buffer = 0;
};
