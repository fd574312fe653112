#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include "support/TempDir.h"
#include "support/BuildPaths.h"

// A tiny but complete level written into a TempDir: the shipped shaders, a
// scene with every required object and light, one-triangle meshes, a floor for
// the track, plain materials and a white texture. Tests change the lists before
// write() to break one thing at a time.
struct FixtureLevel {
    struct Object {
        std::string name;
        std::string material;
        std::string position = "0 0 0";
        std::string rotation = "0 0 0";   // degrees about x, y, z
        std::string size = "1 1 1";
        std::string mesh = "";  // Objects/<mesh>.obj when not the name's
        const std::string& meshFile() const { return mesh.empty() ? name : mesh; }
    };
    struct LightEntry {
        std::string name;
        std::string position;
        std::string rotation;
    };

    // The camera stands south of the origin, looking north and a little down.
    int floorCells = 1;  // the track's floor: 2 * floorCells^2 triangles
    std::string cameraPosition = "0 -30 10";
    std::string cameraRotation = "70 0 0";
    std::vector<LightEntry> lights = {
        {"sun", "0 -50 100", "30 0 0"},
        {"lamp1", "0 0 10", "0 0 0"},
    };
    std::vector<Object> objects = {
        {"skybox", "skybox"},     {"track", "plain"},      {"player", "plain", "0 0 1"},
        {"hud_back", "hud"},      {"hud_skala", "hud"},    {"hud_turbo", "hud"},
        {"hud_zeiger", "hud"},
    };

    static std::string crlf(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        return text;
    }

    std::string sceneText() const
    {
        std::vector<std::string> lines = {"amb 0.3 0.3 0.3", "ct " + cameraPosition, "cr " + cameraRotation,
                                          "cs 1 1 1"};
        for (size_t i = 0; i < lights.size(); ++i) {
            const std::string key = "l" + std::to_string(i + 1);
            lines.insert(lines.end(), {key + "n " + lights[i].name, key + "t " + lights[i].position,
                                       key + "r " + lights[i].rotation, key + "s 1 1 1", key + "c 1 1 1",
                                       key + "e 0", key + "d 0"});
        }
        for (size_t i = 0; i < objects.size(); ++i) {
            const std::string key = "o" + std::to_string(i + 1);
            lines.insert(lines.end(), {key + "m " + objects[i].material, key + "n " + objects[i].name,
                                       key + "t " + objects[i].position, key + "r " + objects[i].rotation,
                                       key + "s " + objects[i].size,
                                       key + "qr 1 0 0 0"});
            if (!objects[i].mesh.empty())
                lines.push_back("f" + std::to_string(i + 1) + "n " + objects[i].mesh);
        }
        return crlf(lines);
    }

    // An uncompressed 2 x 2 RGBA TGA, all white.
    static std::string whiteTga()
    {
        std::string tga(18, '\0');
        tga[2] = 2;     // true colour, uncompressed
        tga[12] = 2;    // width
        tga[14] = 2;    // height
        tga[16] = 32;   // bits per pixel
        tga[17] = 8;    // alpha bits
        return tga + std::string(2 * 2 * 4, '\xff');
    }

    static std::string triangleObj()
    {
        return crlf({"v -1 -1 0", "v 1 -1 0", "v 0 1 0", "vt 0 0", "vt 1 0", "vt 0.5 1", "vn 0 0 1",
                     "f 1/1/1 2/2/1 3/3/1"});
    }

    // The floor, 100 x 100 units at height 0: two triangles, or cells x cells
    // squares written row by row as the level generator writes its ground.
    static std::string floorObj(int cells = 1)
    {
        if (cells <= 1)
            return crlf({"v -50 -50 0", "v 50 -50 0", "v 50 50 0", "v -50 50 0", "vt 0 0", "vt 1 0", "vt 1 1",
                         "vt 0 1", "vn 0 0 1", "f 1/1/1 2/2/1 3/3/1", "f 1/1/1 3/3/1 4/4/1"});
        std::vector<std::string> lines;
        for (int y = 0; y <= cells; ++y)
            for (int x = 0; x <= cells; ++x) {
                lines.push_back("v " + std::to_string(-50.0 + 100.0 * x / cells) + " " +
                                std::to_string(-50.0 + 100.0 * y / cells) + " 0");
                lines.push_back("vt " + std::to_string(double(x) / cells) + " " + std::to_string(double(y) / cells));
            }
        lines.push_back("vn 0 0 1");
        const auto corner = [&](int x, int y) {
            const std::string k = std::to_string(y * (cells + 1) + x + 1);
            return k + "/" + k + "/1";
        };
        for (int y = 0; y < cells; ++y)
            for (int x = 0; x < cells; ++x) {
                lines.push_back("f " + corner(x, y) + " " + corner(x + 1, y) + " " + corner(x + 1, y + 1));
                lines.push_back("f " + corner(x, y) + " " + corner(x + 1, y + 1) + " " + corner(x, y + 1));
            }
        return crlf(lines);
    }

    // Track 1's finish line and sun, two gates.
    static std::string factsText()
    {
        return crlf({"name Fixture", "ziel 0 -56 0 -41 0", "tor -20 -60 -20 -40 0", "tor 20 -40 20 -60 0",
                     "sonne 75 70 288", "kurs 88"});
    }

    static std::string material(const std::string& texture)
    {
        return crlf({"c 1 1 1 1", "pa 0.3 0.7 0.2 8", "td1 " + texture});
    }

    // Writes the whole level; the objects' meshes and materials follow the lists.
    void write(const TempDir& dir) const
    {
        const std::filesystem::path shaders = std::filesystem::path(sourceFolder()) / "Shader";
        std::filesystem::create_directories(dir.path / "Shader");
        std::filesystem::copy(shaders, dir.path / "Shader",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);

        dir.write("Scene/track1.scene", sceneText());
        dir.write("Scene/track1.strecke", factsText());
        dir.write("Textures/white.tga", whiteTga());
        for (const char* name : {"plain", "skybox", "hud", "char"})
            dir.write(std::string("Materials/") + name + ".material", material("white.tga"));
        dir.write("Objects/char.obj", triangleObj());
        for (const Object& object : objects)
            dir.write("Objects/" + object.meshFile() + ".obj",
                      object.name == "track" ? floorObj(floorCells) : triangleObj());
    }

    // Index of the first object with that name, -1 when there is none.
    int indexOf(const std::string& name) const
    {
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
};
