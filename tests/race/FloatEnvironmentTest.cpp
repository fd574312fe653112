// The race puts the float environment back when a driver or library changed
// it: rounding, flush-to-zero, subnormals read as zero, unmasked exceptions.
#include <gtest/gtest.h>
#include <cfenv>
#include <functional>
#include <string>
#include <xmmintrin.h>
#include "race/FloatEnvironment.h"
#include "race/LoadRaceLevel.h"
#include "race/Race.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

namespace {

constexpr unsigned flushToZero = 1u << 15;
constexpr unsigned subnormalsAsZero = 1u << 6;
constexpr unsigned defaultControl = 0x1f80u;

// What a tick sees with a subnormal: kept, or flushed by a changed environment.
float halfOfSmallest()
{
    volatile float smallest = 1.17549435e-38f;  // FLT_MIN
    return smallest / 2.0f;
}

TEST(FloatEnvironment, EachChangeIsFoundNamedAndUndone)
{
    const struct {
        const char* what;
        std::function<void()> change;
        const char* named;
    } cases[] = {
        {"rounding up", [] { std::fesetround(FE_UPWARD); }, "Rundung"},
        {"rounding to zero", [] { std::fesetround(FE_TOWARDZERO); }, "Rundung"},
        {"flush to zero", [] { _mm_setcsr(_mm_getcsr() | flushToZero); }, "kleine Ergebnisse auf null"},
        {"subnormals as zero", [] { _mm_setcsr(_mm_getcsr() | subnormalsAsZero); }, "kleine Eingaben als null"},
        {"a trap on invalid operations", [] { _mm_setcsr(_mm_getcsr() & ~0x0080u); }, "Ausnahmen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const std::string found = restoreExactFloatEnvironment();
        EXPECT_NE(found.find(c.named), std::string::npos) << found;
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
        EXPECT_EQ(_mm_getcsr() & 0xffc0u, defaultControl);
        EXPECT_GT(halfOfSmallest(), 0.0f) << "subnormals are kept again";
        EXPECT_EQ(restoreExactFloatEnvironment(), "") << "nothing left to undo";
    }
}

TEST(FloatEnvironment, ARaceSaysOnceThatItPutTheEnvironmentBack)
{
    ScopedChdir inSources(sourceFolder());
    Race race(loadRaceLevel("Scene/track1.scene"));
    EXPECT_EQ(raceTick(race, {}).floatEnvironmentRestored, "") << "the default environment needs nothing";
    _mm_setcsr(_mm_getcsr() | flushToZero);
    EXPECT_EQ(raceTick(race, {}).floatEnvironmentRestored, "kleine Ergebnisse auf null");
    EXPECT_EQ(_mm_getcsr() & flushToZero, 0u);
    // A driver that changes it every frame: put back every tick, said once.
    _mm_setcsr(_mm_getcsr() | flushToZero);
    EXPECT_EQ(raceTick(race, {}).floatEnvironmentRestored, "");
    EXPECT_EQ(_mm_getcsr() & flushToZero, 0u);
    EXPECT_EQ(floatEnvironmentLine("Rundung"),
              "Gleitkomma-Einstellungen waren verstellt (Rundung); f\xfcr das Rennen zur\xfc" "ckgesetzt.");
}

}  // namespace
