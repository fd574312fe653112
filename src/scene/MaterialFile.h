#pragma once
#include "scene/AttribFile.h"
#include "scene/Material.h"

class MaterialFile : public AttribFile {
public:
    explicit MaterialFile(const std::string& path);
    void read(Material& out);
};
