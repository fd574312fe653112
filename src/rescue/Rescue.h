#pragma once
#include <string>

class World;
struct RescuePlace;

// Reads the centre line that belongs to the scene; a missing or damaged
// file prints one console line and leaves the game without rescues.
void loadRescueLine(World& world, const std::string& scenePath);

// One tick of the rescue: watches the snail and puts it back on the road
// when it is stuck, on its side or back, or the rescue key was pressed.
// driving: Up or Down held without the brake. Returns true when it rescued.
bool rescueStep(World& world, bool driving, bool rescueKeyDown, double dt);

// Puts the snail at place, facing along the track, at rest; the lap clock
// runs on and the move never counts as crossing the finish line.
void rescueSnail(World& world, const RescuePlace& place);
