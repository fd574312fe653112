#pragma once

class World;

// Once a frame, after its ticks: what they made happen, shown in the order
// they ran (world.frameNews, emptied): the lap texts after a restart,
// "Bestzeit", the splits at the gates, "Rettung!", the gap at a lap's end and
// the ghost coming out for it; then the running lap, the needle and the turbo
// gauge as the last tick left the race.
void presentTicks(World& world);
