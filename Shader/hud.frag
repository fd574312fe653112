#version 130
// Texture times vertex colour, keeping the texture's alpha so that font
// glyphs stay transparent around the letters.

uniform sampler2D texture_diff1;
uniform bool textured;      // false: the vertex colours alone
uniform vec4 phong_attrib;  // the drawables set it; the flat HUD needs no lighting

in vec2 texCoord;
in vec4 vertexColor;

void main()
{
    vec4 texel = textured ? texture(texture_diff1, texCoord) : vec4(1.0);
    // Fully transparent texels write no depth, so overlapping glyphs and
    // gauge parts do not hide each other.
    if (texel.a < 1.0 / 255.0)
        discard;
    gl_FragColor = texel * vertexColor;
}
