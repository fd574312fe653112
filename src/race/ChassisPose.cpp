#include "race/ChassisPose.h"

namespace {

constexpr double degreesPerRadian = 57.29577791868205;
// The model's origin is at its belly: one unit up the chassis, a little lower in the scene.
constexpr float modelLift = 1.0f;
constexpr float modelSink = 0.1f;

}  // namespace

ChassisPose chassisPose(const btTransform& chassis)
{
    const btVector3 p = chassis.getOrigin() + chassis.getBasis() * btVector3(0, modelLift, 0);
    const btQuaternion r = chassis.getRotation();

    ChassisPose pose;
    pose.modelPosition = Vec3(p.x(), -p.z(), p.y() - modelSink);
    // Physics (x, y, z) is scene (x, -z, y); the model looks the other way
    // than the chassis, hence the half turn about the scene's up axis.
    const Quat inScene(r.w(), r.x(), -r.z(), r.y());
    pose.orientation = glm::rotate(inScene, glm::radians(180.0f), Vec3(0.0f, 0.0f, 1.0f));
    const Vec3 angles = glm::eulerAngles(pose.orientation);
    pose.pitch = float(angles.x * degreesPerRadian);
    pose.heading = float(angles.z * degreesPerRadian);
    return pose;
}
