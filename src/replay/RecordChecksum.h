#pragma once
#include <cstddef>
#include <cstdint>

// CRC-32 (the zlib polynomial) of a block of bytes: the record file's last field.
uint32_t recordChecksum(const uint8_t* data, size_t size);
