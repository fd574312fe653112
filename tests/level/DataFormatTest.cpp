// The shipped data files keep the rules of the game's readers and the budgets
// of a software renderer.
#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include <set>

#include "level/LevelData.h"

using namespace level;

namespace {

bool inFolder(const std::string& name, const char* folder) { return name.rfind(folder, 0) == 0; }

bool isTextFile(const std::string& name)
{
    return inFolder(name, "Scene/") || inFolder(name, "Objects/") || inFolder(name, "Materials/");
}

bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

TEST(LevelData, TextFilesHaveCrLfLinesOfAtMost99Characters)
{
    // Every kind of text file is there to be checked: an empty or moved folder
    // must not pass as "no line too long".
    std::map<std::string, int> checkedIn{{"Scene", 0}, {"Objects", 0}, {"Materials", 0}};
    for (const auto& [name, path] : dataFiles(sourceDir())) {
        if (!isTextFile(name))
            continue;
        ++checkedIn[name.substr(0, name.find('/'))];
        std::string bytes = readBytes(path);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << name << " does not end its last line";
        int number = 0;
        for (const std::string& line : lines(bytes)) {
            ++number;
            ASSERT_TRUE(!line.empty() && line.back() == '\r') << name << ":" << number << " lacks its CR";
            // the game's line buffer: 99 characters, the CR included
            EXPECT_LE(line.size(), 99u) << name << ":" << number;
            EXPECT_EQ(line.find('\r'), line.size() - 1) << name << ":" << number << " has a stray CR";
        }
    }
    for (const auto& [folder, count] : checkedIn)
        EXPECT_GT(count, 0) << "no text files in " << folder;
}

TEST(LevelData, ScenesHaveOnlyCompleteLightAndObjectEntries)
{
    // Seven l lines per light and six o lines per object, numbered from 1:
    // any stray line starting with l or o would shift the counts.
    const std::vector<std::string> lightKeys = {"n", "t", "r", "s", "c", "e", "d"};
    const std::vector<std::string> objectKeys = {"m", "n", "t", "r", "s", "qr"};
    for (const std::string& stem : trackStems()) {
        SCOPED_TRACE(stem);
        std::vector<std::string> lightLines, objectLines;
        for (std::string line : lines(readBytes(sourceDir() / "Scene" / (stem + ".scene")))) {
            if (line[0] == 'l')
                lightLines.push_back(line);
            if (line[0] == 'o')
                objectLines.push_back(line);
        }
        ASSERT_EQ(lightLines.size() % 7, 0u);
        ASSERT_EQ(objectLines.size() % 6, 0u);
        for (size_t i = 0; i < lightLines.size(); ++i) {
            std::string key = "l" + std::to_string(i / 7 + 1) + lightKeys[i % 7] + " ";
            EXPECT_EQ(lightLines[i].rfind(key, 0), 0u) << lightLines[i] << " where " << key << "was expected";
        }
        for (size_t i = 0; i < objectLines.size(); ++i) {
            std::string key = "o" + std::to_string(i / 6 + 1) + objectKeys[i % 6] + " ";
            EXPECT_EQ(objectLines[i].rfind(key, 0), 0u) << objectLines[i] << " where " << key << "was expected";
        }
    }
}

TEST(LevelData, TexturesAreUncompressedBottomUpTgaWithPowerOfTwoSides)
{
    int count = 0;
    for (const auto& [name, path] : dataFiles(sourceDir())) {
        if (!inFolder(name, "Textures/"))
            continue;
        ++count;
        std::string bytes = readBytes(path);
        ASSERT_GE(bytes.size(), 18u) << name;
        auto byte = [&](int i) { return static_cast<unsigned char>(bytes[i]); };
        int type = byte(2), width = byte(12) | byte(13) << 8, height = byte(14) | byte(15) << 8, bits = byte(16);
        bool colour = type == 2 && (bits == 24 || bits == 32);
        bool grey = type == 3 && bits == 8;
        EXPECT_TRUE(colour || grey) << name << ": type " << type << ", " << bits << " bits";
        EXPECT_EQ(byte(0), 0) << name << " has an image id";
        EXPECT_EQ(byte(1), 0) << name << " has a colour map";
        EXPECT_EQ(byte(17) & 0x20, 0) << name << " is stored top-down";
        EXPECT_EQ(byte(17) & 0x0F, bits == 32 ? 8 : 0) << name << ": alpha bits";
        EXPECT_TRUE(powerOfTwo(width) && powerOfTwo(height) && width <= 1024 && height <= 1024)
            << name << ": " << width << " x " << height;
        EXPECT_EQ(bytes.size(), 18u + size_t(width) * height * bits / 8) << name;
    }
    EXPECT_GT(count, 0);
}

namespace {

// What one track loads: its scene, centre line and facts, the meshes and
// materials its scene names and the textures those name, the font and the
// sounds. Shared files count for every track that loads them.
std::set<std::string> filesOfTrack(const std::string& stem)
{
    std::set<std::string> files = {"Scene/" + stem + ".scene", "Scene/" + stem + ".centre",
                                   "Scene/" + stem + ".strecke", "Objects/char.obj", "Materials/char.material"};
    std::set<std::string> materials = {"char"};
    // An object's mesh is its name's, unless an f line names another.
    std::map<std::string, std::string> meshes;
    for (const std::string& line : lines(readBytes(sourceDir() / "Scene" / (stem + ".scene")))) {
        const size_t space = line.find(' ');
        if ((line[0] != 'o' && line[0] != 'f') || space == std::string::npos || space < 2)
            continue;
        const std::string value = line.substr(space + 1, line.size() - space - 2);  // without the CR
        const std::string object = line.substr(1, space - 2);
        if (line[0] == 'f')
            meshes[object] = value;
        else if (line[space - 1] == 'n')
            meshes.emplace(object, value);
        else if (line[space - 1] == 'm')
            materials.insert(value);
    }
    for (const auto& [object, mesh] : meshes)
        files.insert("Objects/" + mesh + ".obj");
    for (const std::string& material : materials) {
        files.insert("Materials/" + material + ".material");
        for (const std::string& line : lines(readBytes(sourceDir() / "Materials" / (material + ".material"))))
            if (line.rfind("td1 ", 0) == 0)
                files.insert("Textures/" + line.substr(4, line.size() - 5));
    }
    for (const auto& [name, path] : dataFiles(sourceDir()))
        if (inFolder(name, "Sounds/"))
            files.insert(name);
    return files;
}

}  // namespace

TEST(LevelData, EachTrackStaysWithinTheTriangleAndSizeBudgets)
{
    for (const std::string& stem : trackStems()) {
        size_t triangles = 0, bytes = 0;
        for (const std::string& name : filesOfTrack(stem)) {
            const fs::path path = sourceDir() / name;
            ASSERT_TRUE(fs::exists(path)) << stem << " loads " << name << ", which is missing";
            bytes += fs::file_size(path);
            if (name.rfind("Objects/", 0) != 0 || name == "Objects/char.obj")
                continue;
            for (const std::string& line : lines(readBytes(path)))
                triangles += line.rfind("f ", 0) == 0;
        }
        EXPECT_LE(triangles, 60000u) << stem;
        EXPECT_LE(bytes, 30u * 1024 * 1024) << stem;
        std::printf("%s: %zu triangles, %.1f MB\n", stem.c_str(), triangles, bytes / 1048576.0);
    }
}
