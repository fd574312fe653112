/*
 * Writes small material files into a temporary directory and checks what MaterialFile makes of
 * them. The tests cover the values read, the console lines printed or held back, the reset of
 * stale fields and the errors thrown. Streams are captured around the reads, both to compare the
 * output and to keep it off the test's own console.
 */
#include <gtest/gtest.h>
#include "scene/MaterialFile.h"
#include "scene/ThrownText.h"
#include "support/CaptureStreams.h"
#include "support/TempDir.h"

namespace {

TEST(MaterialFile, ReadsEveryKey)
{
    TempDir dir;
    const std::string path = dir.write("Materials/track.material",
                                       "c 0.5 0.25 1 1\r\n"
                                       "pa 0.2 0.8 0.1 16\r\n"
                                       "ta amb.tga\r\n"
                                       "td1 track.tga\r\n"
                                       "td2 detail.tga\r\n"
                                       "ts specular.tga\r\n"
                                       "tn normal.tga\r\n"
                                       "tl light.tga\r\n");
    CaptureStreams captured;
    Material material;
    MaterialFile(path).read(material);
    EXPECT_EQ(material.color, Vec4(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_EQ(material.phongAttrib, Vec4(0.2f, 0.8f, 0.1f, 16.0f));
    // The slots run in the order ta, td1, td2, ts, tn, tl. The names must come out without the \r
    // that ends each line in the file.
    const std::array<std::string, 6> names = {"amb.tga", "track.tga", "detail.tga",
                                              "specular.tga", "normal.tga", "light.tga"};
    EXPECT_EQ(material.textureNames, names);
    EXPECT_EQ(captured.stdoutText(), "Open Material: " + path + "\nreading Material: " + path + "\n");
}

// Looking ahead at a level's textures must not add lines to its console.
TEST(MaterialFile, ReadsQuietlyWhatReadGivesAndFailsQuietlyOnMissingFiles)
{
    TempDir dir;
    const std::string path = dir.write("m.material", "c 1 0 0 1\r\ntd1 stone.tga\r\n");
    Material loud, quiet;
    {
        // This block ends the first capture before the second begins, so the lines read prints do
        // not count against the empty output demanded at the end.
        CaptureStreams captured;
        MaterialFile(path).read(loud);
    }
    CaptureStreams captured;
    EXPECT_TRUE(MaterialFile::readQuietly(path, quiet));
    EXPECT_EQ(quiet.color, loud.color);
    EXPECT_EQ(quiet.textureNames, loud.textureNames);
    EXPECT_EQ(diffuseTexturePath(quiet), "Textures/stone.tga");
    Material none;
    EXPECT_FALSE(MaterialFile::readQuietly(dir.path.string() + "/missing.material", none));
    // An empty file fails just as a missing one does.
    EXPECT_FALSE(MaterialFile::readQuietly(dir.write("empty.material", ""), none));
    // Without a td1 name the path is empty, not a bare "Textures/".
    EXPECT_EQ(diffuseTexturePath(none), "");
    EXPECT_EQ(captured.stdoutText(), "");
    EXPECT_EQ(captured.stderrText(), "");
}

// Every destination is reset before its lookup, so stale values never survive.
TEST(MaterialFile, MissingKeysGiveZerosAndEmptyNames)
{
    TempDir dir;
    const std::string path = dir.write("m.material", "pa 0.1 0.7 0.2 8\r\n");
    CaptureStreams quiet;
    Material material;
    // Filled with values the file does not give, so a field that read skipped would show up as 9
    // or "stale".
    material.color = Vec4(9.0f);
    material.textureNames.fill("stale");
    MaterialFile(path).read(material);
    EXPECT_EQ(material.color, Vec4(0.0f));
    EXPECT_EQ(material.phongAttrib, Vec4(0.1f, 0.7f, 0.2f, 8.0f));
    for (const std::string& name : material.textureNames)
        EXPECT_EQ(name, "");
}

TEST(MaterialFile, ErrorsEndTheRead)
{
    // A pa line with three of its four numbers gives a different error from a c line holding
    // something that is no number.
    const struct {
        std::string file;
        const char* error;
    } cases[] = {
        {"c 1 1 1 1\r\npa 1 2 3\r\n", "Could not read Attrib"},
        {"c 1 1 x 1\r\n", "Unable to read Value"},
        // The key "c" claims every line starting with c.
        {"pa 1 2 3 4\r\ncomment 1 2 3 4\r\n", "Unable to read Value"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CaptureStreams quiet;
        Material material;
        // Each case writes m.material again before reading it. The read sits in a lambda so that
        // it throws inside thrownText, which hands back the text to compare.
        EXPECT_EQ(thrownText([&] { MaterialFile(dir.write("m.material", c.file)).read(material); }),
                  cString(c.error));
    }
}

}  // namespace
