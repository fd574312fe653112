// The committed level is exactly what the generator writes.
#include <cstdlib>
#include <gtest/gtest.h>

#include "level/LevelData.h"
#include "support/TempDir.h"

using namespace level;

TEST(LevelGenerator, RegeneratesTheCommittedFilesByteForByte)
{
    ASSERT_TRUE(fs::exists(generatorPath())) << "build the generator first: " << generatorPath();
    TempDir out;
    std::string command = generatorPath().string() + " " + out.path.string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    auto generated = dataFiles(out.path);
    auto committed = dataFiles(sourceDir());
    // Shader/ is not the generator's; the other data folders are wholly its own.
    for (const auto& [name, path] : committed)
        EXPECT_TRUE(generated.count(name)) << name << " is committed but no longer generated";
    for (const auto& [name, path] : generated) {
        ASSERT_TRUE(committed.count(name)) << name << " is generated but not committed";
        EXPECT_TRUE(readBytes(path) == readBytes(committed[name]))
            << name << " differs from the generator's output; run scripts/generate-level.sh";
    }
}
