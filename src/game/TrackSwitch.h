#pragma once
#include <memory>
#include <string>

class World;

// A fresh race on another track in the running game. The old world goes first
// and completely (its record saved before, then its drawables, textures,
// shadow map, render targets, programs, physics, ghost and texts), so the
// two levels never share the memory; the new one is built as a start builds
// it, with its own records and ghost. What the player chose for the game and
// not for a track comes along: the sound switch, the frame counter, the
// leaderboard's world records and top laps, the laps chosen to race (the new
// track's own comes out as its ghost), the option keys' switches and the
// controls (input, layout, pad; an R not yet taken is dropped). Throws what
// the World's construction throws
// when the new track cannot be built; the old world is gone by then.
std::unique_ptr<World> switchedWorld(std::unique_ptr<World> old, const std::string& scenePath, bool useRecordFiles);
