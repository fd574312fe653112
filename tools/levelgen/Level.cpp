#include "Level.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "LevelLayout.h"

#include "CentreLine.h"
#include "Collision.h"
#include "Font.h"
#include "Format.h"
#include "Hud.h"
#include "Island.h"
#include "Scenery.h"
#include "Sky.h"
#include "Snail.h"
#include "Sounds.h"
#include "Textures.h"
#include "Track.h"

namespace {

namespace fs = std::filesystem;

const std::string fontFolder = "/usr/share/fonts/truetype/dejavu/";

struct MaterialDef {
    std::string name;
    Color color;
    glm::dvec4 phong;  // ambient, diffuse, specular factor, shininess
    std::string texture;
};

struct SceneObject {
    std::string name, material;
    Mesh mesh;
    V3 position{0.0};
};

struct LightDef {
    std::string name;
    V3 position, rotation, color;
};

// Where the snail starts: on the finish straight, just before the line.
const V2 startSpot(8.0, Track::finishY);

// The game counts a lap across its finish line only, so the whole road there
// must lie within the line; the chequered line and the arch stand at x = 0.
static_assert(Track::finishY - Track::halfWidth > finishLineMinY &&
                  Track::finishY + Track::halfWidth < finishLineMaxY,
              "the road at the finish reaches past the game's finish line");
static_assert(finishLineX == 0.0f, "the chequered line and the arch are modelled at x = 0");

// The camera looks down over the snail's back toward -x. The first follow
// step turns it by the heading (90) less the model's heading offset, so it
// starts turned by that offset.
const V3 cameraRotation(68.0, 0.0, snailHeadingOffsetDegrees);

// The sun stands 35 degrees from the zenith toward the north, looking at the
// middle of the island; its distance is chosen so that its shadow frustum
// takes in all the land.
constexpr double sunTilt = 35.0;

void writeMaterial(const fs::path& dir, const MaterialDef& m)
{
    TextFile file;
    file.line("c " + nums({m.color.r, m.color.g, m.color.b, m.color.a}));
    file.line("pa " + nums({m.phong.x, m.phong.y, m.phong.z, m.phong.w}));
    if (!m.texture.empty())
        file.line("td1 " + m.texture);
    file.write(dir / "Materials" / (m.name + ".material"));
}

void writeScene(const fs::path& path, const std::vector<SceneObject>& objects, const std::vector<LightDef>& lights,
                const V3& cameraPosition)
{
    TextFile f;
    f.line("# Kriechrennen, Strecke 1. Written by tools/levelgen: change the generator, not this file.");
    f.line("amb " + nums({0.34, 0.36, 0.42}));
    f.line("ct " + nums({cameraPosition.x, cameraPosition.y, cameraPosition.z}));
    f.line("cr " + nums({cameraRotation.x, cameraRotation.y, cameraRotation.z}));
    f.line("cs " + nums({1, 1, 1}));
    for (size_t i = 0; i < lights.size(); ++i) {
        const LightDef& l = lights[i];
        std::string k = "l" + std::to_string(i + 1);
        f.line(k + "n " + l.name);
        f.line(k + "t " + nums({l.position.x, l.position.y, l.position.z}));
        f.line(k + "r " + nums({l.rotation.x, l.rotation.y, l.rotation.z}));
        f.line(k + "s " + nums({1, 1, 1}));
        f.line(k + "c " + nums({l.color.r, l.color.g, l.color.b}));
        f.line(k + "e 1");
        f.line(k + "d 1");
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        const SceneObject& o = objects[i];
        std::string k = "o" + std::to_string(i + 1);
        f.line(k + "m " + o.material);
        f.line(k + "n " + o.name);
        f.line(k + "t " + nums({o.position.x, o.position.y, o.position.z}));
        // Meshes are modelled in place: no rotation, unit scale.
        f.line(k + "r " + nums({0, 0, 0}));
        f.line(k + "s " + nums({1, 1, 1}));
        f.line(k + "qr " + nums({1, 0, 0, 0}));
    }
    f.write(path);
}

// The ground must stay below the road and kerbs everywhere, or the wheels
// would catch on it.
void checkGroundBelowRoad(const Track& track, const Island& island)
{
    double worst = 1e9;
    for (int i = 0; i < track.count(); ++i)
        for (double lateral = -Track::halfWidth - Track::kerbWidth; lateral <= Track::halfWidth + Track::kerbWidth;
             lateral += 0.5) {
            V3 p = track.surface(i, lateral);
            if (std::abs(lateral) > Track::halfWidth)
                p.z -= Track::kerbDrop * (std::abs(lateral) - Track::halfWidth) / Track::kerbWidth;
            worst = std::min(worst, p.z - island.meshHeight(V2(p)));
        }
    std::cout << "ground clearance under the road: " << worst << "\n";
    if (worst < 0.05)
        throw std::runtime_error("terrain reaches through the road");
}

// The sun's shadow frustum as the game builds it in a 4:3 window, looking
// down its own -z.
bool sunSees(const V3& sun, const std::vector<V3>& points)
{
    M4 view = glm::rotate(M4(1.0), glm::radians(-sunTilt), V3(1, 0, 0));
    view = glm::rotate(view, glm::radians(-180.0), V3(0, 0, 1));
    view = view * glm::translate(M4(1.0), -sun);
    M4 toClip = glm::perspective(glm::radians(double(sunFieldOfViewDegrees)), 4.0 / 3.0, double(sunNear), double(sunFar)) * view;
    for (const V3& p : points) {
        glm::dvec4 c = toClip * glm::dvec4(p, 1.0);
        double limit = c.w * 0.97;  // a little room for the edge of the shadow map
        if (c.w <= 0 || std::abs(c.x) > limit || std::abs(c.y) > limit || std::abs(c.z) > limit)
            return false;
    }
    return true;
}

V3 placeSun(const Island& island, const V3& aim, const V3& direction)
{
    std::vector<V3> land;
    for (int j = 0; j < island.rows; ++j)
        for (int i = 0; i < island.columns; ++i) {
            double h = island.heights[size_t(j) * island.columns + i];
            if (h < -4.0)
                continue;
            V2 p = island.origin + Island::cell * V2(i, j);
            land.push_back(V3(p, h));
            land.push_back(V3(p, h + 2.5));  // the snail on it casts a shadow too
        }
    for (double distance = 140.0; distance < 260.0; distance += 5.0)
        if (sunSees(aim + distance * direction, land))
            return aim + distance * direction;
    throw std::runtime_error("no sun position sees the whole island");
}

void preview(const fs::path& dir, const Island& island, const std::vector<SceneObject>& objects)
{
    fs::create_directories(dir);
    const double scale = 2.0;  // pixels per unit
    V2 low = island.origin, high = island.origin + Island::cell * V2(island.columns - 1, island.rows - 1);
    int w = int((high.x - low.x) * scale), h = int((high.y - low.y) * scale);
    Image map(w, h, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            V2 p = low + V2(x + 0.5, h - y - 0.5) / scale;
            double z = island.meshHeight(p);
            Color c = z < Island::seaLevel ? Color(0.1, 0.3, 0.5, 1)
                                           : Color(0.25 + z * 0.04, 0.45 + z * 0.03, 0.2 + z * 0.02, 1);
            if (z > -3.5 && z < -0.5)
                c = Color(0.75, 0.65, 0.45, 1);
            map.at(x, y) = c;
        }
    auto plot = [&](const V3& p, const Color& c) {
        int x = int((p.x - low.x) * scale), y = h - 1 - int((p.y - low.y) * scale);
        if (x >= 0 && y >= 0 && x < w && y < h)
            map.at(x, y) = c;
    };
    for (const SceneObject& o : objects) {
        if (o.material == "hud" || o.material == "skybox" || o.name == "wiese" || o.name == "strand" ||
            o.name == "meer")
            continue;
        Color c = o.name == "track" ? Color(0.3, 0.3, 0.3, 1)
                  : o.name.find("baum") != std::string::npos ? Color(0.05, 0.25, 0.05, 1)
                                                             : Color(0.9, 0.2, 0.2, 1);
        for (const auto& t : o.mesh.triangles)
            for (double a = 0; a <= 1.0; a += 0.25)
                for (double b = 0; a + b <= 1.0; b += 0.25)
                    plot(t[0].p * (1 - a - b) + t[1].p * a + t[2].p * b + o.position, c);
    }
    map.writePng(dir / "map.png");
}

}  // namespace

void writeLevel(const fs::path& out, const fs::path& previewDir)
{
    Typeface mono(fontFolder + "DejaVuSansMono.ttf");
    Typeface bold(fontFolder + "DejaVuSans-Bold.ttf");

    Track track;
    Island island(track);
    checkGroundBelowRoad(track, island);

    V2 landLow(1e9), landHigh(-1e9);
    for (int j = 0; j < island.rows; ++j)
        for (int i = 0; i < island.columns; ++i)
            if (island.heights[size_t(j) * island.columns + i] > -3.5) {
                V2 p = island.origin + Island::cell * V2(i, j);
                landLow = glm::min(landLow, p);
                landHigh = glm::max(landHigh, p);
            }
    SkyBox sky;
    sky.low = V3(landLow - V2(45.0), -30.0);
    sky.high = V3(landHigh + V2(45.0), 110.0);
    sky.eye = V3((landLow + landHigh) / 2.0, 0.0);
    sky.sunDirection = V3(0.0, std::sin(glm::radians(sunTilt)), std::cos(glm::radians(sunTilt)));

    const double startHeight = track.nearest(startSpot).height;
    const std::vector<RailSegment> rails = railSegments(track, island);
    std::vector<SceneObject> objects = {
        {"track", "track", track.roadMesh()},
        {"randstein", "randstein", track.kerbMesh()},
        {"ziellinie", "ziellinie", finishLine(track)},
        {"wiese", "wiese", island.grassMesh()},
        {"strand", "strand", island.sandMesh()},
        {"meer", "meer", island.seaMesh(V2(sky.low), V2(sky.high))},
        {"leitplanke", "leitplanke", barriers(rails)},
        {"zielbogen", "zielbogen", finishArch(track)},
    };
    std::vector<NamedMesh> trees = treeGroups(track, island);
    const std::vector<Mesh> rockPieces = rocks(track, island);
    Mesh allRocks;
    for (const Mesh& rock : rockPieces)
        allRocks.append(rock, M4(1.0));
    objects.push_back({"felsen", "felsen", allRocks});
    objects.push_back({"kollision", "kollision", collisionWalls(track, rails, rockPieces, island)});
    for (NamedMesh& group : trees)
        objects.push_back({group.name, "baum", group.mesh});
    objects.push_back({"player", "schnecke", snailMesh(), V3(startSpot, startHeight)});
    objects.push_back({"skybox", "skybox", sky.mesh()});
    // The HUD last: in a plain frame it is drawn in scene order over the scene.
    objects.push_back({"hud_back", "hud", hud::back(), V3(0.0, 0.0, hud::backDepth)});
    objects.push_back({"hud_skala", "hud", hud::dial(), V3(V2(hud::dialCentre), hud::dialDepth)});
    objects.push_back({"hud_turbo", "hud", hud::turbo(), V3(V2(hud::turboBase), hud::turboDepth)});
    objects.push_back({"hud_zeiger", "hud", hud::needle(), V3(V2(hud::dialCentre), hud::needleDepth)});

    const std::vector<MaterialDef> materials = {
        {"track", Color(1.0), {1.0, 1.0, 0.25, 24.0}, "asphalt.tga"},
        {"randstein", Color(1.0), {1.0, 1.0, 0.2, 16.0}, "kerb.tga"},
        {"ziellinie", Color(1.0), {1.0, 1.0, 0.3, 16.0}, "chequer.tga"},
        {"wiese", Color(1.0), {1.0, 1.0, 0.05, 8.0}, "grass.tga"},
        {"strand", Color(1.0), {1.0, 1.0, 0.05, 8.0}, "sand.tga"},
        {"meer", Color(1.0), {1.0, 1.0, 0.9, 80.0}, "water.tga"},
        {"leitplanke", Color(1.0), {1.0, 1.0, 0.8, 48.0}, "barrier.tga"},
        {"zielbogen", Color(1.0), {1.0, 1.0, 0.3, 16.0}, "arch.tga"},
        {"felsen", Color(1.0), {1.0, 1.0, 0.15, 12.0}, "rock.tga"},
        {"kollision", Color(1.0), {1.0, 1.0, 0.0, 1.0}, ""},  // never drawn
        {"baum", Color(1.0), {1.0, 1.0, 0.05, 8.0}, "tree.tga"},
        {"schnecke", Color(1.0), {1.0, 1.0, 0.6, 32.0}, "snail.tga"},
        {"skybox", Color(1.0), {1.0, 0.0, 0.0, 1.0}, "sky.tga"},
        {"hud", Color(1.0), {1.0, 0.0, 0.0, 1.0}, "hud.tga"},
        {"char", Color(1.0, 0.93, 0.4, 1.0), {1.0, 0.0, 0.0, 1.0}, "font.tga"},
    };
    const std::vector<std::pair<std::string, Image>> textures = {
        {"asphalt.tga", asphaltTexture()}, {"kerb.tga", kerbTexture()},
        {"chequer.tga", chequerTexture()}, {"grass.tga", grassTexture()},
        {"sand.tga", sandTexture()},       {"water.tga", waterTexture()},
        {"barrier.tga", barrierTexture()}, {"arch.tga", archTexture(bold)},
        {"rock.tga", rockTexture()},       {"tree.tga", treeTexture()},
        {"snail.tga", snailTexture()},     {"sky.tga", sky.texture()},
        {"hud.tga", hud::texture(bold)},   {"font.tga", font::texture(mono)},
    };

    V3 sunPosition = placeSun(island, V3((landLow + landHigh) / 2.0, 0.0), sky.sunDirection);
    std::cout << "sun at " << sunPosition.x << " " << sunPosition.y << " " << sunPosition.z << "\n";
    const std::vector<LightDef> lights = {
        {"lamp1", V3(0.0, Track::finishY, 4.5), V3(0.0), V3(1.0, 0.85, 0.6)},
        {"sun", sunPosition, V3(sunTilt, 0.0, 180.0), V3(1.0, 0.96, 0.88)},
    };
    double pitch = glm::radians(90.0 - cameraRotation.x);
    V3 cameraPosition = V3(startSpot, startHeight + 0.9) + 5.0 * V3(std::cos(pitch), 0.0, std::sin(pitch));

    size_t triangles = 0;
    for (const SceneObject& o : objects) {
        writeBytes(out / "Objects" / (o.name + ".obj"), o.mesh.objText(o.name + ", written by tools/levelgen"));
        triangles += o.mesh.triangleCount();
        std::cout << o.name << ": " << o.mesh.triangleCount() << " triangles\n";
    }
    objects.push_back({"char", "char", font::charMesh()});
    writeBytes(out / "Objects" / "char.obj", objects.back().mesh.objText("char, written by tools/levelgen"));
    objects.pop_back();
    for (const MaterialDef& m : materials)
        writeMaterial(out, m);
    for (const auto& [name, image] : textures)
        writeBytes(out / "Textures" / name, image.tgaBytes());
    writeScene(out / "Scene" / "track1.scene", objects, lights, cameraPosition);
    for (const auto& [name, bytes] : sounds::all())
        writeBytes(out / "Sounds" / name, bytes);
    centreLineFile(track).write(out / "Scene" / "track1.centre");

    std::cout << "track length " << track.length() << ", " << triangles << " triangles in all\n";
    if (!previewDir.empty()) {
        preview(previewDir, island, objects);
        for (const auto& [name, image] : textures)
            image.writePng(previewDir / (fs::path(name).stem().string() + ".png"));
    }
}
