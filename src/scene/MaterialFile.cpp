/*
 * Fills a Material from a keyed text file; read and the static readQuietly both end in readValues,
 * which walks the two key tables and overwrites every field.
 */
#include "scene/MaterialFile.h"
#include <iostream>

namespace {

struct ColourKey {
    const char* key;
    Vec4 Material::*field;
};
constexpr ColourKey colourKeys[] = {{"c", &Material::color}, {"pa", &Material::phongAttrib}};

// In the order of Material::textureNames.
constexpr const char* textureKeys[] = {"ta", "td1", "td2", "ts", "tn", "tl"};

}  // namespace

MaterialFile::MaterialFile(const std::string& path) : AttribFile(path, "Open Material: ") {}

MaterialFile::MaterialFile(const std::string& path, Quiet) : AttribFile(path, nullptr) {}

void MaterialFile::read(Material& out)
{
    std::cout << "reading Material: " << path << std::endl;
    readValues(out);
}

bool MaterialFile::readQuietly(const std::string& path, Material& out)
{
    try {
        // Opening is inside the try too; after a false, out may already be partly overwritten.
        MaterialFile(path, Quiet{}).readValues(out);
        return true;
    } catch (...) {
        return false;  // the file's own load will report it
    }
}

void MaterialFile::readValues(Material& out)
{
    for (const ColourKey& entry : colourKeys) {
        double values[4] = {0.0, 0.0, 0.0, 0.0};  // a missing key reads as zeros
        readAttrib(entry.key, 4, values);
        out.*entry.field = Vec4(values[0], values[1], values[2], values[3]);
    }
    // The index pairs key and slot: i = 1 puts "td1" into textureNames[1], which
    // diffuseTexturePath reads.
    for (size_t i = 0; i < std::size(textureKeys); ++i) {
        // Fresh for each key, so a missing one cannot inherit the previous name.
        std::string word;
        readString(textureKeys[i], word);
        out.textureNames[i] = word;
    }
}
