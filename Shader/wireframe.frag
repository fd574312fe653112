#version 130

in vec3 lineColor;

void main()
{
    gl_FragColor = vec4(lineColor, 1.0);
}
