#version 130
// Debug lines in world coordinates.

uniform mat4 perspective;
uniform mat4 view;

in vec3 vertex;
in vec3 color;

out vec3 lineColor;

void main()
{
    lineColor = color;
    gl_Position = perspective * view * vec4(vertex, 1.0);
}
