#include "race/FloatEnvironment.h"
#include <cfenv>
#include <cstdint>
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace {

#if defined(__x86_64__) || defined(__i386__)
// MXCSR: bits 7-12 mask the exceptions (all masked by default), 15 flushes
// results to zero, 6 reads subnormal inputs as zero, 13-14 round.
constexpr uint32_t flushToZeroBit = 1u << 15;
constexpr uint32_t denormalsAreZeroBit = 1u << 6;
constexpr uint32_t allExceptionMasks = 0x1f80u;

uint32_t controlWord() { return _mm_getcsr(); }
bool flushesToZero(uint32_t word) { return (word & flushToZeroBit) != 0; }
bool readsSubnormalsAsZero(uint32_t word) { return (word & denormalsAreZeroBit) != 0; }
bool trapsExceptions(uint32_t word) { return (word & allExceptionMasks) != allExceptionMasks; }
#elif defined(__aarch64__)
// FPCR: bit 24 flushes to zero (FZ), bit 19 the same for half precision,
// bits 8-12 and 15 enable exception traps, 22-23 round.
uint64_t controlWord()
{
    uint64_t word;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(word));
    return word;
}
bool flushesToZero(uint64_t word) { return (word & ((1u << 24) | (1u << 19))) != 0; }
bool readsSubnormalsAsZero(uint64_t) { return false; }  // FZ covers inputs too
bool trapsExceptions(uint64_t word) { return (word & 0x9f00u) != 0; }
#else
#error "the race's float environment check knows x86 and arm64"
#endif

}  // namespace

std::string restoreExactFloatEnvironment()
{
    const auto word = controlWord();
    std::string found;
    auto add = [&found](const char* what) { found += found.empty() ? what : std::string(", ") + what; };
    if (std::fegetround() != FE_TONEAREST)
        add("Rundung");
    if (flushesToZero(word))
        add("kleine Ergebnisse auf null");
    if (readsSubnormalsAsZero(word))
        add("kleine Eingaben als null");
    if (trapsExceptions(word))
        add("Ausnahmen");
    if (!found.empty())
        std::fesetenv(FE_DFL_ENV);
    return found;
}

std::string floatEnvironmentLine(const std::string& changed)
{
    return "Gleitkomma-Einstellungen waren verstellt (" + changed + "); f\xfcr das Rennen zur\xfc" "ckgesetzt.";
}
