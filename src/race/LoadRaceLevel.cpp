#include "race/LoadRaceLevel.h"
#include <algorithm>
#include "base/LoadError.h"
#include "race/RaceLevel.h"
#include "rescue/TrackLineFile.h"
#include "scene/SceneFile.h"

namespace {

// The readers' fixed messages (C strings) do not name their file; the player
// learns which it was. Those naming their file themselves pass as they are.
template <typename Read>
auto naming(const std::string& path, Read read)
{
    try {
        return read();
    } catch (const char* message) {
        throw LoadError(std::string(message) + " (" + path + ")");
    }
}

// Everything of the level read into a builder, which the caller finishes.
RaceLevelBuilder readLevel(const std::string& scenePath)
{
    LevelFactsRead facts = readLevelFacts(levelFactsPathFor(scenePath));
    if (!facts.facts)
        throw LoadError(facts.problem);

    const std::vector<SceneObject> objects = naming(scenePath, [&] {
        SceneFile scene(scenePath, true);
        return scene.readObjects();
    });
    std::vector<std::string> names;
    for (const SceneObject& object : objects)
        names.push_back(object.name);
    const auto player = std::find(names.rbegin(), names.rend(), "player");
    if (player == names.rend())
        throw LoadError("Player Object nicht gefunden (" + scenePath + ")");

    RaceLevelBuilder builder(scenePath, *facts.facts);
    std::vector<Vec3> vertices, normals;
    std::vector<Vec2> uvs;
    std::vector<ObjFace> faces;
    for (size_t i = 0; i < objects.size(); ++i) {
        const SceneObject& object = objects[i];
        const std::string meshPath = "Objects/" + object.mesh + ".obj";
        naming(meshPath, [&] {
            ObjFile mesh(meshPath, true);
            vertices.assign(size_t(mesh.vertexCount), Vec3(0.0f));
            normals.assign(size_t(mesh.normalCount), Vec3(0.0f));
            uvs.assign(size_t(mesh.uvCount), Vec2(0.0f));
            faces.assign(size_t(mesh.faceCount), ObjFace{});
            mesh.read(vertices, normals, uvs, faces);
            return 0;
        });
        builder.addObject(object.mesh, object.position, object.rotation, object.size,
                          placementMatrix(object.position, object.rotation, object.size), vertices, faces,
                          collidesInRace(names, i));
    }
    builder.setStart(objects[size_t(names.rend() - player) - 1].position);
    // A level without a centre line plays without rescues, as in the game.
    builder.setCentreLine(readTrackLine(trackLinePathFor(scenePath)).line);
    return builder;
}

}  // namespace

std::shared_ptr<const RaceLevel> loadRaceLevel(const std::string& scenePath)
{
    return asLoadError([&] { return std::make_shared<const RaceLevel>(readLevel(scenePath).finish()); });
}

uint64_t loadLevelFingerprint(const std::string& scenePath)
{
    return asLoadError([&] { return readLevel(scenePath).fingerprint(); });
}
