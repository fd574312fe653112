#version 130
// Depth only: the target has no colour buffer.

void main()
{
}
