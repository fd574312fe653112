#include "replay/LevelFingerprint.h"
#include <string>
#include "drawables/GraficObject.h"
#include "game/World.h"

namespace {

// Raised whenever a change to driving, physics or lap rules makes old laps
// unrepeatable, so that old records stop counting.
constexpr uint64_t rulesVersion = 2;  // 2: walls push level, through the centre of mass

// FNV-1a, 64 bits.
class Fingerprint {
public:
    void add(const void* data, size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash ^= p[i];
            hash *= 0x100000001b3ull;
        }
    }
    template <typename T>
    void add(const std::vector<T>& values)
    {
        add(values.data(), values.size() * sizeof(T));
    }
    uint64_t hash = 0xcbf29ce484222325ull;
};

}  // namespace

uint64_t levelFingerprint(const World& world)
{
    Fingerprint print;
    print.add(&rulesVersion, sizeof rulesVersion);
    // The texts at the end change while playing; the level is everything before them.
    for (int32_t i = 0; i < world.drawableCount - world.textCount; ++i) {
        const GraficObject& object = world.drawable(i);
        print.add(object.name.data(), object.name.size());
        print.add(&object.position, sizeof object.position);
        print.add(&object.rotation, sizeof object.rotation);
        print.add(&object.size, sizeof object.size);
        print.add(object.vertices);
        print.add(object.faces);
    }
    return print.hash;
}
