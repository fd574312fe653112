/*
 * Reads a whole file in one go; opening at the end gives its size before anything is allocated.
 */
#include "base/FileBytes.h"
#include <fstream>

FileRead readFileBytes(const std::string& path, size_t largest, std::string& bytes)
{
    bytes.clear();
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return FileRead::Missing;
    const std::streamoff size = file.tellg();
    if (size < 0)
        return FileRead::Unreadable;
    if (static_cast<unsigned long long>(size) > largest)
        return FileRead::TooLarge;
    file.seekg(0);
    // Read into a local string, so a failed read leaves bytes empty.
    std::string read(static_cast<size_t>(size), '\0');
    if (!file.read(read.data(), size))
        return FileRead::Unreadable;
    bytes = std::move(read);
    return FileRead::Ok;
}
