#pragma once
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>
#include "base/LoadError.h"
#include "replay/RecordChecksum.h"

// The readers take a path, so every input goes to a file of this process first.
// Their progress lines are silenced: printing them would dominate the run time.
inline const std::string& writeFuzzInput(const uint8_t* data, size_t size, const char* suffix)
{
    static const std::string path = [suffix] {
        std::cout.setstate(std::ios::badbit);
        return "/tmp/kr-fuzz-" + std::to_string(getpid()) + suffix;
    }();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// The documented failures: a C string for the fixed messages, a string object
// for those that name the file (asLoadError knows both). Anything else escapes
// and is a finding.
template <typename F>
void runReader(F&& read)
{
    try {
        asLoadError(read);
    } catch (const LoadError&) {
    }
}

// A record's last four bytes made its checksum again after a mutation, so that
// the changed record reaches the checks behind the reader's first.
inline void resealRecord(std::string& bytes)
{
    if (bytes.size() < 12)
        return;
    auto* record = reinterpret_cast<uint8_t*>(bytes.data());
    const uint32_t sum = recordChecksum(record, bytes.size() - 4);
    for (int i = 0; i < 4; ++i)
        record[bytes.size() - 4 + size_t(i)] = uint8_t(sum >> (8 * i));
}
