#include "Level.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "CentreLineFile.h"
#include "Collision.h"
#include "Font.h"
#include "Format.h"
#include "Gates.h"
#include "HudGauges.h"
#include "Island.h"
#include "Scenery.h"
#include "Sky.h"
#include "Snail.h"
#include "Sounds.h"
#include "Textures.h"
#include "Track.h"
#include "TrackDesign.h"
#include "TrackFacts.h"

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
    // The mesh's file, Objects/<file>.obj, when it is not the object's name:
    // the road is "track" on every track, and each has its own.
    std::string file{};
    const std::string& meshFile() const { return file.empty() ? name : file; }
};

struct LightDef {
    std::string name;
    V3 position, rotation, color;
};

// The camera looks down over the snail's back toward -x. The first follow
// step turns it by the heading (90) less the model's heading offset, so it
// starts turned by that offset.
constexpr double cameraPitch = 68.0;

// The sun stands 35 degrees from the zenith toward the north, looking at the
// middle of the island; its distance is chosen so that its shadow frustum
// takes in all the land.
constexpr double sunTilt = 35.0;

TextFile materialFile(const MaterialDef& m)
{
    TextFile file;
    file.line("c " + nums({m.color.r, m.color.g, m.color.b, m.color.a}));
    file.line("pa " + nums({m.phong.x, m.phong.y, m.phong.z, m.phong.w}));
    if (!m.texture.empty())
        file.line("td1 " + m.texture);
    return file;
}

TextFile sceneFile(const std::string& title, const std::vector<SceneObject>& objects,
                   const std::vector<LightDef>& lights, const V3& cameraPosition, const V3& cameraRotation)
{
    TextFile f;
    f.line("# Kriechrennen, " + title + ". Written by tools/levelgen: change the generator, not this file.");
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
        if (o.meshFile() != o.name)
            f.line("f" + std::to_string(i + 1) + "n " + o.meshFile());
        f.line(k + "t " + nums({o.position.x, o.position.y, o.position.z}));
        // Meshes are modelled in place: no rotation, unit scale.
        f.line(k + "r " + nums({0, 0, 0}));
        f.line(k + "s " + nums({1, 1, 1}));
        f.line(k + "qr " + nums({1, 0, 0, 0}));
    }
    return f;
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
bool sunSees(const V3& sun, const std::vector<V3>& points, const TrackDesign& design)
{
    M4 view = glm::rotate(M4(1.0), glm::radians(-sunTilt), V3(1, 0, 0));
    view = glm::rotate(view, glm::radians(-180.0), V3(0, 0, 1));
    view = view * glm::translate(M4(1.0), -sun);
    // The game holds the frustum's numbers as floats.
    auto asRead = [](double value) { return double(float(value)); };
    M4 toClip = glm::perspective(glm::radians(asRead(design.sunFieldOfView)), 4.0 / 3.0, asRead(design.sunNear),
                                 asRead(design.sunFar)) *
                view;
    for (const V3& p : points) {
        glm::dvec4 c = toClip * glm::dvec4(p, 1.0);
        double limit = c.w * 0.97;  // a little room for the edge of the shadow map
        if (c.w <= 0 || std::abs(c.x) > limit || std::abs(c.y) > limit || std::abs(c.z) > limit)
            return false;
    }
    return true;
}

V3 placeSun(const Island& island, const V3& aim, const V3& direction, const TrackDesign& design)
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
        if (sunSees(aim + distance * direction, land, design))
            return aim + distance * direction;
    throw std::runtime_error("no sun position sees the whole island");
}

// A top view of the island: the sea, the land, the road, the trees, the
// rails and rocks, and the finish line (white) and gates (yellow) across.
void preview(const fs::path& file, const Island& island, const std::vector<SceneObject>& objects,
             const Gate& finish, const std::vector<Gate>& gates)
{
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
        if (o.material == "hud" || o.material == "skybox" || o.material == "wiese" || o.material == "strand" ||
            o.material == "meer")
            continue;
        Color c = o.material == "track" ? Color(0.3, 0.3, 0.3, 1)
                  : o.name.find("baum") != std::string::npos ? Color(0.05, 0.25, 0.05, 1)
                                                             : Color(0.9, 0.2, 0.2, 1);
        for (const auto& t : o.mesh.triangles)
            for (double a = 0; a <= 1.0; a += 0.25)
                for (double b = 0; a + b <= 1.0; b += 0.25)
                    plot(t[0].p * (1 - a - b) + t[1].p * a + t[2].p * b + o.position, c);
    }
    auto line = [&](const Gate& g, const Color& c) {
        for (double t = 0.0; t <= 1.0; t += 0.01)
            plot(V3(g.a + (g.b - g.a) * t, 0.0), c);
    };
    line(finish, Color(1.0, 1.0, 1.0, 1));
    for (const Gate& g : gates)
        line(g, Color(1.0, 0.85, 0.1, 1));
    map.writePng(file);
}

// Files that more than one track uses are written once; a second track that
// wants other bytes under the same name is a fault in the generator.
class OutputFiles {
public:
    explicit OutputFiles(fs::path root_) : root(std::move(root_)) {}

    void write(const std::string& relative, const std::string& bytes)
    {
        auto [it, inserted] = written.emplace(relative, bytes);
        if (inserted)
            writeBytes(root / relative, bytes);
        else if (it->second != bytes)
            throw std::runtime_error(relative + " is written twice with different contents");
    }
    void write(const std::string& relative, const TextFile& file) { write(relative, file.bytes()); }

private:
    fs::path root;
    std::map<std::string, std::string> written;
};

struct LandExtent {
    V2 low{1e9}, high{-1e9};
    std::vector<V2> points;  // every grid point of dry land
};

LandExtent landOf(const Island& island)
{
    LandExtent land;
    for (int j = 0; j < island.rows; ++j)
        for (int i = 0; i < island.columns; ++i)
            if (island.heights[size_t(j) * island.columns + i] > -3.5) {
                V2 p = island.origin + Island::cell * V2(i, j);
                land.low = glm::min(land.low, p);
                land.high = glm::max(land.high, p);
                land.points.push_back(p);
            }
    return land;
}

// One sky box (and one sea) for every track, sized around the first; the
// other islands are laid out to fit in it.
SkyBox skyAround(const LandExtent& land)
{
    SkyBox sky;
    sky.low = V3(land.low - V2(45.0), -30.0);
    sky.high = V3(land.high + V2(45.0), 110.0);
    sky.eye = V3((land.low + land.high) / 2.0, 0.0);
    sky.sunDirection = V3(0.0, std::sin(glm::radians(sunTilt)), std::cos(glm::radians(sunTilt)));
    return sky;
}

// The land must lie well inside the walls, and the walls where they meet the
// sea within the camera's far plane (400) from anywhere the snail can be.
void checkSkyHolds(const SkyBox& sky, const LandExtent& land, const std::string& stem)
{
    const double margin = 30.0, farPlane = 400.0, cameraBehind = 5.0;
    if (glm::any(glm::lessThan(land.low - V2(margin), V2(sky.low))) ||
        glm::any(glm::greaterThan(land.high + V2(margin), V2(sky.high))))
        throw std::runtime_error(stem + ": the island reaches too near the sky box");
    double farthest = 0.0;
    for (const V2& p : land.points)
        for (double x : {sky.low.x, sky.high.x})
            for (double y : {sky.low.y, sky.high.y})
                farthest = std::max(farthest, glm::length(V2(x, y) - p) + cameraBehind);
    if (farthest >= farPlane - 5.0)
        throw std::runtime_error(stem + ": a corner of the sky box lies beyond the far plane");
}

// Radii and slopes the snail can drive; the generator refuses a layout
// beyond them.
void checkDrivable(const Track& track, const std::string& stem)
{
    const double tightestRadius = 15.0, steepest = 0.08;
    double radius = 1e9, slope = 0.0, low = 1e9, high = -1e9;
    const int n = track.count();
    for (int i = 0; i < n; ++i) {
        const TrackSample& a = track.samples[i];
        const TrackSample& b = track.samples[(i + 1) % n];
        if (a.curvature != 0.0)
            radius = std::min(radius, 1.0 / std::abs(a.curvature));
        slope = std::max(slope, std::abs(b.height - a.height) / glm::length(b.position - a.position));
        low = std::min(low, a.height);
        high = std::max(high, a.height);
    }
    std::cout << stem << ": length " << track.length() << ", tightest radius " << radius << ", steepest slope "
              << slope * 100.0 << " %, heights " << low << " to " << high << "\n";
    if (radius < tightestRadius - 1e-9 || slope > steepest || low < 0.0)
        throw std::runtime_error(stem + ": a curve too tight, a slope too steep or road below the sea's reach");
}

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

// One track: its scene, its own objects, its centre line and its facts.
// The snail, the HUD, the sky box and the sea are the same for every track.
void writeTrack(OutputFiles& files, const TrackDesign& design, const Track& track, const Island& island,
                const SkyBox& sky, const LandExtent& land, const fs::path& previewDir)
{
    const std::string& own = design.suffix;
    const FinishSpot finish = finishSpot(track, design.finishDistance);
    // The game puts the snail down facing west, so every finish straight
    // runs that way.
    if (finish.forward != V2(-1.0, 0.0))
        throw std::runtime_error(design.stem + ": the finish straight does not run west");
    const V2 startSpot = finish.centre - design.startBeforeFinish * finish.forward;
    const double startHeight = track.nearest(startSpot).height;

    const std::vector<RailSegment> rails = railSegments(track, island);
    std::vector<SceneObject> objects = {
        {"track", "track", track.roadMesh(), V3(0.0), "track" + own},
        {"randstein" + own, "randstein", track.kerbMesh()},
        {"ziellinie" + own, "ziellinie", finishLine(finish)},
        {"wiese" + own, "wiese", island.grassMesh()},
        {"strand" + own, "strand", island.sandMesh()},
        {"meer", "meer", island.seaMesh(V2(sky.low), V2(sky.high))},
        {"leitplanke" + own, "leitplanke", barriers(rails)},
        {"zielbogen" + own, "zielbogen", finishArch(finish)},
    };
    std::vector<V2> taken;
    std::vector<NamedMesh> trees = treeGroups(track, island, design, taken);
    const std::vector<Mesh> rockPieces = rocks(track, island, design, taken);
    Mesh allRocks;
    for (const Mesh& rock : rockPieces)
        allRocks.append(rock, M4(1.0));
    objects.push_back({"felsen" + own, "felsen", allRocks});
    objects.push_back({"kollision" + own, "kollision", collisionWalls(track, rails, rockPieces, island)});
    for (NamedMesh& group : trees)
        objects.push_back({group.name, "baum", group.mesh});
    objects.push_back({"player", "schnecke", snailMesh(), V3(startSpot, startHeight)});
    objects.push_back({"skybox", "skybox", sky.mesh()});
    // The HUD last: in a plain frame it is drawn in scene order over the scene.
    objects.push_back({"hud_back", "hud", hud::back(), V3(0.0, 0.0, hud::backDepth)});
    objects.push_back({"hud_skala", "hud", hud::dial(), V3(V2(hud::dialCentre), hud::dialDepth)});
    objects.push_back({"hud_turbo", "hud", hud::turbo(), V3(V2(hud::turboBase), hud::turboDepth)});
    objects.push_back({"hud_zeiger", "hud", hud::needle(), V3(V2(hud::dialCentre), hud::needleDepth)});

    V3 sunPosition = placeSun(island, V3((land.low + land.high) / 2.0, 0.0), sky.sunDirection, design);
    std::cout << design.stem << ": sun at " << sunPosition.x << " " << sunPosition.y << " " << sunPosition.z << "\n";
    const std::vector<LightDef> lights = {
        {"lamp1", V3(finish.centre, finish.height + 4.5), V3(0.0), V3(1.0, 0.85, 0.6)},
        {"sun", sunPosition, V3(sunTilt, 0.0, 180.0), V3(1.0, 0.96, 0.88)},
    };
    const V3 cameraRotation(cameraPitch, 0.0, design.headingOffset);
    double pitch = glm::radians(90.0 - cameraRotation.x);
    V3 cameraPosition = V3(startSpot, startHeight + 0.9) + 5.0 * V3(std::cos(pitch), 0.0, std::sin(pitch));

    size_t triangles = 0;
    for (const SceneObject& o : objects) {
        files.write("Objects/" + o.meshFile() + ".obj", o.mesh.objText(o.meshFile() + ", written by tools/levelgen"));
        triangles += o.mesh.triangleCount();
        std::cout << o.name << ": " << o.mesh.triangleCount() << " triangles\n";
    }
    files.write("Scene/" + design.stem + ".scene",
                sceneFile(design.title, objects, lights, cameraPosition, cameraRotation));
    files.write("Scene/" + design.stem + ".centre", centreLineFile(track, design.title));

    // The finish line spans the road and its kerbs, as the lap counter has
    // always taken it; the gates leave a margin beyond.
    const Gate finishLine = gateAcross(track, design.finishDistance, Track::halfWidth + Track::kerbWidth);
    const std::vector<Gate> gates = checkpointGates(track, design.finishDistance, design.gates);
    files.write("Scene/" + design.stem + ".strecke", trackFactsFile(design, finishLine, gates));

    std::cout << design.stem << " (" << design.name << ", " << design.summary << "): " << triangles
              << " triangles\n";
    if (!previewDir.empty())
        preview(previewDir / (design.stem + ".png"), island, objects, finishLine, gates);
}

}  // namespace

void writeLevel(const fs::path& out, const fs::path& previewDir)
{
    Typeface mono(fontFolder + "DejaVuSansMono.ttf");
    Typeface bold(fontFolder + "DejaVuSans-Bold.ttf");
    if (!previewDir.empty())
        fs::create_directories(previewDir);

    OutputFiles files(out);
    std::optional<SkyBox> sky;
    for (const TrackDesign& design : trackDesigns()) {
        Track track(design);
        checkDrivable(track, design.stem);
        Island island(track, design);
        checkGroundBelowRoad(track, island);
        const LandExtent land = landOf(island);
        if (!sky)
            sky = skyAround(land);
        checkSkyHolds(*sky, land, design.stem);
        writeTrack(files, design, track, island, *sky, land, previewDir);
    }

    files.write("Objects/char.obj", font::charMesh().objText("char, written by tools/levelgen"));
    for (const MaterialDef& m : materials)
        files.write("Materials/" + m.name + ".material", materialFile(m));
    const std::vector<std::pair<std::string, Image>> textures = {
        {"asphalt.tga", asphaltTexture()}, {"kerb.tga", kerbTexture()},
        {"chequer.tga", chequerTexture()}, {"grass.tga", grassTexture()},
        {"sand.tga", sandTexture()},       {"water.tga", waterTexture()},
        {"barrier.tga", barrierTexture()}, {"arch.tga", archTexture(bold)},
        {"rock.tga", rockTexture()},       {"tree.tga", treeTexture()},
        {"snail.tga", snailTexture()},     {"sky.tga", sky->texture()},
        {"hud.tga", hud::texture(bold)},   {"font.tga", font::texture(mono)},
    };
    for (const auto& [name, image] : textures)
        files.write("Textures/" + name, image.tgaBytes());
    for (const auto& [name, bytes] : sounds::all())
        files.write("Sounds/" + name, bytes);
    if (!previewDir.empty())
        for (const auto& [name, image] : textures)
            image.writePng(previewDir / (fs::path(name).stem().string() + ".png"));
}
