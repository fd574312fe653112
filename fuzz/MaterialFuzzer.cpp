/*
 * Runs each input through MaterialFile's constructor and read; exceptions other than runReader's
 * two kinds escape.
 */
#include "FuzzInput.h"
#include "scene/MaterialFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = writeFuzzInput(data, size, ".material");
    runReader([&] {
        MaterialFile file(path);
        Material material;
        file.read(material);
    });
    return 0;
}
