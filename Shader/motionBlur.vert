#version 130
// A screen-filling quad given in clip coordinates.
//
// Where last frame's camera saw a pixel is a linear function of the pixel's
// place and its depth, so it is split here: the part of the place is found at
// the corners and interpolated, the part of the depth is the same for every
// pixel. Each pixel then needs one multiply-add instead of rebuilding its
// world position through two matrices.

uniform mat4 inverseViewProj;
uniform mat4 previousViewProj;

in vec3 vertex;
in vec2 uvs;

out vec2 texCoord;
noperspective out vec4 previousAtNearPlane;
flat out vec4 previousPerDepth;

void main()
{
    texCoord = uvs;
    // This frame's window coordinates (with depth) to last frame's clip space.
    // The division by the rebuilt world position's w cancels in the final
    // division by the previous w, and that w is positive for every depth.
    mat4 thisToPrevious = previousViewProj * inverseViewProj;
    previousAtNearPlane = thisToPrevious * vec4(uvs * 2.0 - 1.0, -1.0, 1.0);
    previousPerDepth = thisToPrevious[2] * 2.0;
    gl_Position = vec4(vertex, 1.0);
}
