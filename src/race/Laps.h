#pragma once
#include <optional>
#include "Math.h"
#include "race/TickReport.h"
#include "scene/LevelFacts.h"

class Race;

// The lap rules of one tick, previous being the snail one tick before
// race.gameTime and current at it. The first crossing of the finish line
// starts lap 1; later ones end a lap only when every gate of the level was
// passed in order since the lap began. Other crossings change nothing.
void lapStep(Race& race, const Vec3& previous, const Vec3& current, TickReport& report);
