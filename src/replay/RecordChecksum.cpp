/*
 * Computes the CRC by table: makeTable works out eight shift steps per byte value once, on the
 * first call, and recordChecksum then needs one lookup per input byte.
 */
#include "replay/RecordChecksum.h"
#include <array>

namespace {

std::array<uint32_t, 256> makeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

}  // namespace

uint32_t recordChecksum(const uint8_t* data, size_t size)
{
    static const std::array<uint32_t, 256> table = makeTable();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    // Start value and final inversion cancel for an empty block, which gives 0.
    return c ^ 0xFFFFFFFFu;
}
