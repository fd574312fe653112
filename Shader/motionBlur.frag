#version 130
// Camera motion blur: each pixel's world position, rebuilt from its depth,
// is projected with last frame's camera; the colour is averaged along the
// screen-space path between the two.

uniform sampler2D colorTexture;
uniform sampler2D depthTexture;
uniform mat4 inverseViewProj;   // read by the vertex stage
uniform mat4 previousViewProj;
uniform vec2 timeDiff;   // last frame time in seconds, in both components
uniform int samples;

in vec2 texCoord;
noperspective in vec4 previousAtNearPlane;  // last frame's clip position at depth 0
flat in vec4 previousPerDepth;              // and its change per unit of depth

// A shutter open for half a frame, but never longer than at 30 frames per
// second, and a streak of at most 4% of the screen: the picture smears but
// stays readable even on a slow frame.
const float shutterFraction = 0.5;
const float longestFrame = 1.0 / 30.0;
const float longestStreak = 0.04;
// A loop of fixed length is unrolled; one bounded by the uniform alone costs a
// software renderer twice as much per tap.
const int mostSamples = 10;

vec2 blurVector()
{
    float dt = timeDiff.x;
    if (dt <= 0.0)
        return vec2(0.0);
    // The pixel's own depth texel: filtering at its centre would return just that.
    float depth = texelFetch(depthTexture, ivec2(texCoord * vec2(textureSize(depthTexture, 0))), 0).r;
    vec4 previous = previousAtNearPlane + previousPerDepth * depth;
    if (previous.w <= 0.0)
        return vec2(0.0);  // was behind last frame's camera: no usable path
    vec2 previousCoord = previous.xy / previous.w * 0.5 + 0.5;
    vec2 velocity = (texCoord - previousCoord) / dt;  // screen units per second
    vec2 streak = velocity * min(dt, longestFrame) * shutterFraction;
    float streakLength = length(streak);
    if (streakLength > longestStreak)
        streak *= longestStreak / streakLength;
    return streak;
}

// Taps past the edge read the picture mirrored there. Done here rather than
// by the texture's wrap mode: a software renderer spends more per tap on a
// mirrored wrap than these few instructions and a clamped one cost.
vec2 mirrored(vec2 coord)
{
    coord = abs(coord);
    return mix(coord, 2.0 - coord, greaterThan(coord, vec2(1.0)));
}

void main()
{
    vec2 streak = blurVector();
    int count = clamp(samples, 1, mostSamples);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < mostSamples; ++i) {
        if (i >= count)
            break;
        // Taps centred on the pixel, from half a streak behind to half ahead.
        // The target has one level: no derivatives needed to choose it.
        float t = count > 1 ? float(i) / float(count - 1) - 0.5 : 0.0;
        sum += textureLod(colorTexture, mirrored(texCoord + streak * t), 0.0).rgb;
    }
    // The target already holds the blended picture; cover the window fully.
    gl_FragColor = vec4(sum / float(count), 1.0);
}
