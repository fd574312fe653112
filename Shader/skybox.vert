#version 130
// The sky mesh is in world coordinates: no model matrix.

uniform mat4 perspective;
uniform mat4 view;

in vec3 vertex;
in vec2 uvs;

out vec2 texCoord;

void main()
{
    texCoord = uvs;
    gl_Position = perspective * view * vec4(vertex, 1.0);
}
