#version 130
// The sky texture dimmed by the daylight cycle's "light".

uniform vec4 light;
uniform sampler2D texture_diff1;
uniform bool textured;  // false: the material's colour instead of a texture
uniform vec4 color;

in vec2 texCoord;

void main()
{
    vec4 texel = textured ? texture(texture_diff1, texCoord) : color;
    // Alpha stays the texel's: with blending on, a dimmed alpha would darken
    // the sky a second time against the black clear colour.
    gl_FragColor = vec4(texel.rgb * light.rgb, texel.a);
}
