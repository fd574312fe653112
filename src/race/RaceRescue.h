#pragma once
#include "rescue/RescueRules.h"

class Race;

// One tick of the rescue: watches the snail and puts it back on the road
// when it is stuck, on its side or back, or the rescue key was pressed.
// driving: Up or Down held without the brake. Returns true when it rescued.
bool rescueStep(Race& race, bool driving, bool rescueKeyDown, double dt);

// Puts the snail at place, facing along the track, at rest; the lap clock
// runs on, and the move passes no gate and never the finish line.
void rescueSnail(Race& race, const RescuePlace& place);
