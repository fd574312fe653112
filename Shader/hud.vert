#version 130
// Head-up display pieces and texts: the model matrix alone places them in
// screen space, x in [-aspect, aspect], y in [-1, 1], z the depth. The layout
// keeps each piece at its corner when the window is not 4:3.

uniform mat4 model;
uniform mat4 screenLayout;
uniform float aspect_ratio;

in vec3 vertex;
in vec2 uvs;
in vec4 color;

out vec2 texCoord;
out vec4 vertexColor;

void main()
{
    vec4 p = screenLayout * model * vec4(vertex, 1.0);
    texCoord = uvs;
    vertexColor = color;
    gl_Position = vec4(p.x / aspect_ratio, p.y, p.z, 1.0);
}
