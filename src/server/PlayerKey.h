#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A player's key: 64 hex digits (256 random bits), either case.
bool isPlayerKey(const std::string& key);
// SHA-256 of the bytes, as 64 lower-case hex digits.
std::string sha256Hex(const uint8_t* data, size_t size);
// What the store keeps of a key: the hash of its lower-case digits.
std::string keyHashOf(const std::string& key);
