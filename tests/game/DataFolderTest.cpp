// The game finds its data where a player keeps it: the folder it is started
// in, beside the program, or the share folder of an installed game; and when
// it finds none, its one line says where it looked.
#include <gtest/gtest.h>
#include "game/DataFolder.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

TEST(DataFolder, LooksInTheWorkingFolderBesideTheProgramAndInShare)
{
    const struct {
        const char* what;
        const char* dataIn;  // relative to the temporary root; null: nowhere
        const char* found;   // relative to it; null: not found
        size_t tried;
    } cases[] = {
        {"in the working folder", "work", "work", 1},
        {"beside the program", "prefix/bin", "prefix/bin", 2},
        {"installed", "prefix/share/kriechrennen", "prefix/share/kriechrennen", 3},
        {"nowhere", nullptr, nullptr, 3},
        {"only half of it (no shaders)", "half", nullptr, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir root;
        fs::create_directories(root.path / "work");
        fs::create_directories(root.path / "prefix/bin");
        if (c.dataIn && std::string(c.dataIn) != "half") {
            root.write(std::string(c.dataIn) + "/Scene/track1.scene", "");
            fs::create_directories(root.path / c.dataIn / "Shader");
        }
        if (c.dataIn && std::string(c.dataIn) == "half")
            root.write("work/Scene/track1.scene", "");
        const DataFolderSearch search = findDataFolder(root.path / "work", root.path / "prefix/bin");
        EXPECT_EQ(search.tried.size(), c.tried);
        if (!c.found) {
            EXPECT_FALSE(search.found);
            const std::string line = missingDataLine(search);
            EXPECT_EQ(line.find('\n'), std::string::npos);
            for (const fs::path& place : search.tried)
                EXPECT_NE(line.find(place.string()), std::string::npos) << line;
            EXPECT_NE(line.find("./play.sh"), std::string::npos) << line;
            continue;
        }
        ASSERT_TRUE(search.found);
        EXPECT_EQ(*search.found, (root.path / c.found).lexically_normal());
    }
}

TEST(DataFolder, StartedBesideTheProgramItLooksThereOnce)
{
    TempDir root;
    const DataFolderSearch search = findDataFolder(root.path, root.path);
    EXPECT_EQ(search.tried.size(), 2u);  // the folder and its ../share/kriechrennen
}
