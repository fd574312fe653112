#version 130
// The sun's view of the scene; only the depth is kept.

uniform mat4 perspective;
uniform mat4 view;
uniform mat4 model;

in vec3 vertex;

void main()
{
    gl_Position = perspective * view * model * vec4(vertex, 1.0);
}
