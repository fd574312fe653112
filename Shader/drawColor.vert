#version 130
// Debug view: fixed-function geometry in its vertex colour.

void main()
{
    gl_FrontColor = gl_Color;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
