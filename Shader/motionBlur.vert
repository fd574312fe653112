#version 130
// A screen-filling quad given in clip coordinates.

in vec3 vertex;
in vec2 uvs;

out vec2 texCoord;

void main()
{
    texCoord = uvs;
    gl_Position = vec4(vertex, 1.0);
}
