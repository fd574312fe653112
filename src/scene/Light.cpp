/*
 * Builds the view and projection a light casts shadows with and lets the view be moved afterwards.
 * computeMatrices has to run before the two matrix getters, which throw until then, and running it
 * again discards earlier moves.
 */
#include "scene/Light.h"
#include <iostream>

void Light::computeMatrices(float aspect_)
{
    aspect = aspect_;
    startPosition = position;
    // The light looks back along its own placement, so its view undoes it.
    Mat4 turn = rotateDegrees(Mat4(1.0f), -rotation.x, Vec3(1, 0, 0));
    turn = rotateDegrees(turn, -rotation.y, Vec3(0, 1, 0));
    turn = rotateDegrees(turn, -rotation.z, Vec3(0, 0, 1));
    // The translation acts first, bringing the light to the origin before the turn.
    lightMatrix = turn * glm::translate(Mat4(1.0f), -position);
    // The frustum that the sun's shadow map covers.
    lightProjectionMatrix = perspectiveDegrees(frustum.fieldOfViewDegrees, aspect, frustum.nearPlane, frustum.farPlane);
    matricesReady = true;
}

std::string Light::getName() const
{
    return name;
}

Vec3 Light::worldPosition() const
{
    // The view takes the light to the origin, so its inverse takes the origin back to the light.
    // This includes moves by moveView, which leave position unchanged.
    Vec4 q = glm::inverse(lightMatrix) * Vec4(0, 0, 0, 1);
    return Vec3(q) / q.w;
}

void Light::printLight() const
{
    auto print = [](const char* label, const Vec3& v) {
        std::cout << label << v.x << ", " << v.y << ", " << v.z << std::endl;
    };
    std::cout << "Ligth: ---" << std::endl;
    print("Position: ", position);
    print("Rotation: ", rotation);
    print("Size: ", size);
}

void Light::moveView(const Vec3& offset, const Quat& turn)
{
    // The turn acts before the old view and the offset after it, so the offset is measured along
    // the light's own axes. Calls add up.
    lightMatrix = glm::translate(Mat4(1.0f), offset) * lightMatrix * Mat4(glm::mat3_cast(turn));
}

const Mat4& Light::getLightMatrix() const
{
    if (!matricesReady)
        throw "Can't return LightMatrix, its not initialized";
    return lightMatrix;
}

const Mat4& Light::getLightProjectionMatrix() const
{
    if (!matricesReady)
        throw "Can't return LightProjectionMatrix, its not initialized";
    return lightProjectionMatrix;
}
