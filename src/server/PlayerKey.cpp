#include "server/PlayerKey.h"
#include <openssl/sha.h>
#include <algorithm>
#include <cctype>

bool isPlayerKey(const std::string& key)
{
    return key.size() == 64 && std::all_of(key.begin(), key.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::string sha256Hex(const uint8_t* data, size_t size)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(data, size, digest);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

std::string keyHashOf(const std::string& key)
{
    std::string lower = key;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return sha256Hex(reinterpret_cast<const uint8_t*>(lower.data()), lower.size());
}
