#pragma once
#include <array>
#include <string>
#include "Math.h"

// What a drawable's material file says about it.
struct Material {
    Vec4 color{0.0f};          // key "c": copied into every vertex
    Vec4 phongAttrib{0.0f};    // key "pa": sent unchanged as "phong_attrib"
    // keys "ta", "td1", "td2", "ts", "tn", "tl"; only "td1" (the diffuse map) is loaded
    std::array<std::string, 6> textureNames;
};

// The file of the diffuse map, the one texture loaded; empty when there is none.
inline std::string diffuseTexturePath(const Material& material)
{
    const std::string& name = material.textureNames[1];
    return name.empty() ? std::string() : "Textures/" + name;
}
