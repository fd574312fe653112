#version 130
// Debug view: fixed-function geometry shaded by its depth.

void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
