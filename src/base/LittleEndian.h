#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The game's files store every number little-endian, whatever the machine.

// Appends the low `bytes` bytes of value.
template <typename Bytes>
void putLittle(Bytes& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<typename Bytes::value_type>((value >> (8 * i)) & 0xff));
}

// Reads `bytes` bytes at data; the caller has checked they are there.
inline uint64_t getLittle(const uint8_t* data, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= uint64_t(data[i]) << (8 * i);
    return value;
}

inline uint64_t getLittle(const std::string& in, size_t at, int bytes)
{
    return getLittle(reinterpret_cast<const uint8_t*>(in.data()) + at, bytes);
}
