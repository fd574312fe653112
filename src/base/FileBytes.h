#pragma once
#include <cstddef>
#include <string>

// How reading a whole file went.
enum class FileRead { Ok, Missing, TooLarge, Unreadable };

// Reads the whole file at path into bytes, refusing one larger than largest
// before anything is allocated. bytes is left empty unless the read is Ok.
FileRead readFileBytes(const std::string& path, size_t largest, std::string& bytes);
