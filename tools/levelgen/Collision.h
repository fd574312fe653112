#pragma once
#include <vector>

#include "Island.h"
#include "Mesh.h"
#include "Scenery.h"

// Invisible walls for the physics only. The guard rail is a thin band at
// knee height and a rock a low mound: at speed the snail's body would ride
// up either and be thrown over. Behind every rail stands a solid wall well
// above the snail's roof, and every rock is wrapped in an upright prism of
// its outline, so both stop or deflect the snail instead.
Mesh collisionWalls(const Track& track, const std::vector<RailSegment>& rails, const std::vector<Mesh>& rocks,
                    const Island& island);
