#pragma once
// The game's math types. Matrices are column-major and go to the shaders
// untransposed; quaternions are GLM's (stored x, y, z, w).
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;
using Quat = glm::quat;

// The game thinks in degrees; GLM 0.9.9 takes radians.
inline Mat4 rotateDegrees(const Mat4& m, float degrees, const Vec3& axis)
{
    return glm::rotate(m, glm::radians(degrees), axis);
}

inline Mat4 perspectiveDegrees(float fovYDegrees, float aspect, float near, float far)
{
    return glm::perspective(glm::radians(fovYDegrees), aspect, near, far);
}
