/*
 * Overwrites the world's single message slot, so messages do not queue.
 */
#include "game/StatusMessage.h"
#include "game/World.h"

void showMessage(World& world, const std::string& text, double seconds)
{
    world.message = text;
    world.messageTime = seconds;
    world.messageActive = true;
}
