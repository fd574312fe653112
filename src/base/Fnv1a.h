#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// FNV-1a, 64 bits: the level's fingerprint and the state checksum of replays.
// Both are stored in files, so this must never change.
class Fnv1a {
public:
    void addBytes(const void* data, size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ p[i]) * prime;
    }
    // The value's bytes as they lie in memory.
    template <typename T>
    void add(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        addBytes(bytes, sizeof(T));
    }
    template <typename T>
    void addAll(const std::vector<T>& values)
    {
        addBytes(values.data(), values.size() * sizeof(T));
    }

    uint64_t hash = 0xcbf29ce484222325ull;

private:
    static constexpr uint64_t prime = 0x100000001b3ull;
};
