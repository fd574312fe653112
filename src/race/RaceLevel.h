#pragma once
#include <LinearMath/btVector3.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "Math.h"
#include "base/Fnv1a.h"
#include "rescue/TrackLine.h"
#include "scene/LevelFacts.h"
#include "scene/ObjFile.h"

class TrackCollision;

// A level as the race needs it: what collides, where the snail starts, the
// finish line and the gates, the centre line for rescues, and the fingerprint
// that records and replays name. Nothing here needs a window.
struct RaceLevel {
    std::string scenePath;
    LevelFacts facts;
    Vec3 start{0.0f};  // the snail's placement in the scene
    std::vector<btVector3> collisionTriangles;  // three corners each, in physics axes
    // Their BVH and inner edges, built once and shared by every race of the
    // level; a race of a level without them builds its own.
    std::shared_ptr<const TrackCollision> collision;
    std::optional<TrackLine> centreLine;         // none: no rescues
    uint64_t fingerprint = 0;
};

// Raised whenever a change to driving, physics or lap rules makes old laps
// unrepeatable, so that old records and replays stop counting.
//   2: walls push level, through the centre of mass
//   3: a lap passes every gate in order; the turbo's force counts in its own tick
//   4: our own build of the physics and our own arc functions: the same bits
//      on x86-64 and arm64
constexpr uint64_t rulesVersion = 4;

// Collects a level from its objects in scene order; the game feeds it its
// drawables, a level without a window the files.
class RaceLevelBuilder {
public:
    RaceLevelBuilder(const std::string& scenePath, const LevelFacts& facts);

    // Every scene object in order: the fingerprint covers them all; only the
    // ones that collide become physics triangles. mesh is the object's mesh
    // name: the fingerprint takes the mesh, not what the scene calls it, so
    // the same objects under new names race the same and keep their records.
    void addObject(const std::string& mesh, const Vec3& position, const Vec3& rotation, const Vec3& size,
                   const Mat4& model, const std::vector<Vec3>& vertices, const std::vector<ObjFace>& faces,
                   bool collides);
    void setStart(const Vec3& start) { level.start = start; }
    void setCentreLine(std::optional<TrackLine> line) { level.centreLine = std::move(line); }
    // The level with its fingerprint and its shared collision mesh (whose
    // inner edges are still being found on a thread of their own).
    RaceLevel finish();
    // Instead of finish(), once: only what the objects and the rules add up to,
    // without building the mesh.
    uint64_t fingerprint();

private:
    RaceLevel level;
    Fnv1a print;
};

// The scene objects that never collide: the snail itself, the sky and the HUD
// pieces (by name, the last object of a name counting), and the trees, whose
// foliage the snail drives through.
bool collidesInRace(const std::vector<std::string>& names, size_t index);

// A fingerprint as the messages show it: 16 hex digits.
std::string fingerprintText(uint64_t fingerprint);

// The model matrix a scene object's placement gives: T * Rz * Ry * Rx * S.
Mat4 placementMatrix(const Vec3& position, const Vec3& rotationDegrees, const Vec3& size);
