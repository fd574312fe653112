#pragma once
#include "Mesh.h"

// Small building blocks for the scenery and the snail.

// Axis-aligned box; the texture rectangle uv0..uv1 is laid on every side,
// stretched over it.
Mesh box(const V3& low, const V3& high, const V2& uv0, const V2& uv1);
// Upright frustum of a cone (bottom radius r0 at z0, top radius r1 at z1)
// with `sides` faces, texture u around, v up; closed at the bottom and, when
// r1 > 0, at the top.
Mesh prism(double r0, double r1, double z0, double z1, int sides, const V2& uv0, const V2& uv1);
// Unit icosahedron sphere, subdivided `level` times, smooth normals; the
// texture coordinates are a spherical projection into uv0..uv1.
Mesh sphere(int level, const V2& uv0, const V2& uv1);

M4 translation(const V3& offset);
M4 scaling(const V3& factors);
M4 rotationZ(double degrees);
M4 rotationX(double degrees);
M4 rotationY(double degrees);
