#pragma once
#include <string>
#include "Math.h"

// The frustum a light's shadow map covers: vertical field of view in degrees,
// near and far plane. The level's facts give the sun's; these numbers serve a
// light made without a level.
struct ShadowFrustum {
    float fieldOfViewDegrees = 75.0f;
    float nearPlane = 70.0f;
    float farPlane = 288.0f;
};

// One scene light with the view and projection it casts shadows with.
class Light {
public:
    std::string name;
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};       // degrees about x, y, z
    Vec3 size{0.0f};           // read and printed only
    Vec4 color{0.0f};
    float paramE = 0.0f;       // read only
    float paramD = 0.0f;       // read only
    Mat4 lightMatrix{1.0f};
    Mat4 lightProjectionMatrix{1.0f};
    bool matricesReady = false;
    float aspect = 0.0f;
    Vec3 startPosition{0.0f};
    ShadowFrustum frustum;

    void computeMatrices(float aspect);
    std::string getName() const;
    Vec3 worldPosition() const;
    void printLight() const;
    void moveView(const Vec3& offset, const Quat& rotation);

    // Throw a C string while matricesReady is false.
    const Mat4& getLightMatrix() const;
    const Mat4& getLightProjectionMatrix() const;
};
