#pragma once
#include "scene/AttribFile.h"
#include "scene/Material.h"

class MaterialFile : public AttribFile {
public:
    explicit MaterialFile(const std::string& path);
    void read(Material& out);

    // What reading path gives, without a word on the console; false when the
    // file cannot be read. For looking ahead at what a level will load.
    static bool readQuietly(const std::string& path, Material& out);

private:
    struct Quiet {};
    MaterialFile(const std::string& path, Quiet);
    void readValues(Material& out);
};
