#include "BulletVehicle/BulletVehicle.h"
#include "drawables/GraficObject.h"
#include "drawables/Text.h"
#include "game/ChassisPose.h"
#include "game/FollowCamera.h"
#include "game/LapTiming.h"
#include "game/World.h"

// Back to the start: the chassis at the player's scene placement, the lap
// count and time cleared (the best lap stays), the camera behind the snail.
void World::resetPlayer()
{
    vehicle->resetVehicle();
    text(0).setText(0.1f, 0.9f, "Zeit: --:--:--");
    lapCount = 0;
    text(1).setText(0.6f, 0.6f, lapText(lapCount));
    freeCamera = false;

    const Vec4 placement = drawable(playerIndex).modelMatrix * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const Vec3 sceneUp = sceneUpInEye(*this);
    const ChassisPose pose = chassisPose(vehicle->getRaycastVehicle()->getChassisWorldTransform());
    followCamera(*this, pose, placement, sceneUp);
}
