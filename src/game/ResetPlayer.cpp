#include "BulletVehicle/BulletVehicle.h"
#include "drawables/GraficObject.h"
#include "drawables/Text.h"
#include "game/ChassisPose.h"
#include "game/FollowCamera.h"
#include "game/HudTexts.h"
#include "game/LapTiming.h"
#include "game/World.h"

// Back to the start: the chassis at the player's scene placement, the lap
// count and time cleared (the best lap stays), the camera behind the snail.
void World::resetPlayer()
{
    vehicle->resetVehicle();
    showHudText(*this, TimeText, "Zeit: --:--:--");
    lapCount = 0;
    showHudText(*this, LapText, lapText(lapCount));
    freeCamera = false;

    const Vec4 placement = drawable(playerIndex).modelMatrix * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const Vec3 sceneUp = sceneUpInEye(*this);
    const ChassisPose pose = chassisPose(vehicle->getRaycastVehicle()->getChassisWorldTransform());
    followCamera(*this, pose, placement, sceneUp);
}
