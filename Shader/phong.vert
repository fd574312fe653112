#version 130
// Lit scene objects: world-space position and normal for the lighting,
// the sun's shadow-map coordinate for the shadow lookup.

uniform mat4 perspective;
uniform mat4 view;
uniform mat4 model;
uniform mat4 shadowMapTextureMatrix;

in vec3 vertex;
in vec3 normal;
in vec2 uvs;
in vec4 color;

out vec3 worldPosition;
out vec3 worldNormal;
out vec2 texCoord;
out vec4 vertexColor;
out vec4 shadowCoord;

// Normals need the inverse transpose of the model's 3x3 part, so that a
// stretched snail stays lit correctly. GLSL 1.30 has no inverse(); the
// cofactor matrix is that inverse transpose up to the determinant, which
// only scales the normal (its sign keeps mirrored meshes facing out).
vec3 transformNormal(mat3 m, vec3 n)
{
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float det = dot(m[0], cofactor[0]);
    return cofactor * n * sign(det);
}

void main()
{
    vec4 world = model * vec4(vertex, 1.0);
    worldPosition = world.xyz / world.w;
    worldNormal = transformNormal(mat3(model), normal);
    texCoord = uvs;
    vertexColor = color;
    shadowCoord = shadowMapTextureMatrix * world;
    gl_Position = perspective * view * world;
}
