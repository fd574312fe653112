#version 130
// Phong lighting from a point lamp, the directional sun and the ambient colour.
// Only the sun casts shadows: its shadow map is read with a comparison sampler
// and a few percentage-closer taps for soft edges.

uniform mat4 view;
uniform vec3 point_light_position;
uniform vec3 direct_light_position;
uniform vec4 point_light_color;
uniform vec4 direct_light_color;
uniform vec4 ambient_light_color;
uniform vec4 phong_attrib;          // ambient, diffuse, specular factor, shininess
uniform sampler2D texture_diff1;
uniform bool textured;              // false: the material's colour alone
uniform sampler2DShadow shadowMap;

in vec3 worldPosition;
in vec3 worldNormal;
in vec2 texCoord;
in vec4 vertexColor;
in vec4 shadowCoord;

// Slight push towards the light against self-shadowing acne; the shadow pass
// adds a polygon offset as well.
const float depthBias = 0.0005;

// Gentle falloff so the lamp lights its surroundings, not the whole track.
float lampAttenuation(float distance)
{
    return 1.0 / (1.0 + 0.02 * distance + 0.0005 * distance * distance);
}

// 1.0 fully lit by the sun, 0.0 fully in its shadow.
float sunVisibility()
{
    if (shadowCoord.w <= 0.0)
        return 1.0;  // behind the sun's eye
    vec3 coord = shadowCoord.xyz / shadowCoord.w;
    if (coord.z >= 1.0)
        return 1.0;  // beyond the sun's far plane: nothing there casts shadow
    vec2 texel = 1.0 / vec2(textureSize(shadowMap, 0));
    float reference = coord.z - depthBias;
    float lit = 0.0;
    lit += texture(shadowMap, vec3(coord.xy + vec2(-1.0, -1.0) * texel, reference));
    lit += texture(shadowMap, vec3(coord.xy + vec2(1.0, -1.0) * texel, reference));
    lit += texture(shadowMap, vec3(coord.xy + vec2(-1.0, 1.0) * texel, reference));
    lit += texture(shadowMap, vec3(coord.xy + vec2(1.0, 1.0) * texel, reference));
    return lit * 0.25;
}

// Diffuse and specular weight of one light direction.
vec2 phongTerms(vec3 normal, vec3 toLight, vec3 toEye, float shininess)
{
    float diffuse = max(dot(normal, toLight), 0.0);
    if (diffuse <= 0.0)
        return vec2(0.0);
    vec3 halfway = normalize(toLight + toEye);
    return vec2(diffuse, pow(max(dot(normal, halfway), 0.0), shininess));
}

void main()
{
    vec4 base = textured ? texture(texture_diff1, texCoord) * vertexColor : vertexColor;
    vec3 normal = normalize(worldNormal);
    // The view is a rigid transform, so the eye sits at -R^T * t.
    vec3 eye = -(transpose(mat3(view)) * view[3].xyz);
    vec3 toEye = normalize(eye - worldPosition);
    float shininess = max(phong_attrib.w, 1.0);

    vec3 toSun = normalize(direct_light_position - worldPosition);
    vec2 sun = phongTerms(normal, toSun, toEye, shininess) * sunVisibility();

    vec3 toLamp = point_light_position - worldPosition;
    float lampDistance = length(toLamp);
    vec2 lamp = phongTerms(normal, toLamp / max(lampDistance, 0.0001), toEye, shininess)
                * lampAttenuation(lampDistance);

    vec3 ambient = phong_attrib.x * ambient_light_color.rgb * base.rgb;
    vec3 diffuse = phong_attrib.y * (sun.x * direct_light_color.rgb + lamp.x * point_light_color.rgb) * base.rgb;
    vec3 specular = phong_attrib.z * (sun.y * direct_light_color.rgb + lamp.y * point_light_color.rgb);
    gl_FragColor = vec4(ambient + diffuse + specular, base.a);
}
