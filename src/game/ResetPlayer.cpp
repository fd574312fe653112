#include "game/LapTiming.h"
#include "game/World.h"

// Back to the start: the race restarted (the best lap stays), the lap texts
// cleared, the camera behind the snail.
void World::resetPlayer()
{
    restartRace(*this);
    restartPending = false;
    showRestart(*this);
}
