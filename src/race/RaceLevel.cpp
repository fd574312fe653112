#include "race/RaceLevel.h"
#include <algorithm>
#include <cstdio>
#include "BulletVehicle/TrackCollision.h"
#include "race/SceneAxes.h"

namespace {

// Scene objects the race leaves out; a later object of a name overrides an earlier one.
const char* const notInPhysics[] = {"player", "skybox", "hud_zeiger", "hud_turbo", "hud_skala", "hud_back"};

void printGate(Fnv1a& print, const GateLine& gate)
{
    print.add(gate.a);
    print.add(gate.b);
    print.add(gate.z);
}

}  // namespace

RaceLevelBuilder::RaceLevelBuilder(const std::string& scenePath, const LevelFacts& facts)
{
    level.scenePath = scenePath;
    level.facts = facts;
    print.add(rulesVersion);
}

void RaceLevelBuilder::addObject(const std::string& mesh, const Vec3& position, const Vec3& rotation,
                                 const Vec3& size, const Mat4& model, const std::vector<Vec3>& vertices,
                                 const std::vector<ObjFace>& faces, bool collides)
{
    print.addBytes(mesh.data(), mesh.size());
    print.add(position);
    print.add(rotation);
    print.add(size);
    print.addAll(vertices);
    print.addAll(faces);
    if (!collides)
        return;
    std::vector<btVector3>& triangles = level.collisionTriangles;
    triangles.reserve(triangles.size() + 3 * faces.size());
    for (const ObjFace& face : faces)
        for (int corner : {0, 3, 6}) {
            const Vec4 q = model * Vec4(vertices.at(size_t(face[corner] - 1)), 1.0f);
            triangles.push_back(physicsFromScene(Vec3(q) / q.w));
        }
}

uint64_t RaceLevelBuilder::fingerprint()
{
    // The lap's rules are part of the level: a moved gate makes another lap.
    printGate(print, level.facts.finish);
    for (const GateLine& gate : level.facts.gates)
        printGate(print, gate);
    // So is the centre line: rescues put the snail onto it.
    if (level.centreLine) {
        print.add(level.centreLine->halfWidth);
        print.addAll(level.centreLine->points);
    }
    return print.hash;
}

RaceLevel RaceLevelBuilder::finish()
{
    level.fingerprint = fingerprint();
    level.collision = std::make_shared<const TrackCollision>(level.collisionTriangles);
    return std::move(level);
}

bool collidesInRace(const std::vector<std::string>& names, size_t index)
{
    const std::string& name = names.at(index);
    for (const char* excluded : notInPhysics)
        if (name == excluded) {
            // Only the last object of the name is the named one.
            const auto later = std::find(names.begin() + std::ptrdiff_t(index) + 1, names.end(), name);
            return later != names.end();
        }
    // Trees stand beside the track; the snail drives through their foliage.
    return name.find("baum") == std::string::npos;
}

std::string fingerprintText(uint64_t fingerprint)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fingerprint));
    return text;
}

Mat4 placementMatrix(const Vec3& position, const Vec3& rotationDegrees, const Vec3& size)
{
    Mat4 placement = glm::translate(Mat4(1.0f), position);
    placement = rotateDegrees(placement, rotationDegrees.z, Vec3(0.0f, 0.0f, 1.0f));
    placement = rotateDegrees(placement, rotationDegrees.y, Vec3(0.0f, 1.0f, 0.0f));
    placement = rotateDegrees(placement, rotationDegrees.x, Vec3(1.0f, 0.0f, 0.0f));
    return Mat4(1.0f) * glm::scale(placement, size);
}
