/*
 * Checks the mesh reader in its two stages: the constructor opens the file, counts its lines by
 * kind and refuses overlong ones, then read fills arrays that the caller has sized from those
 * counts. Each test writes a small mesh into a temporary folder, captures the output the reader
 * prints, and compares either the filled arrays or the thrown message. Thrown values are compared
 * together with their C++ type, because fixed messages are C strings while messages that name the
 * file are string objects. The tests therefore also fix which stage reports a fault, and which
 * fault wins when a file has several.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "scene/ObjFile.h"
#include "scene/ThrownText.h"
#include "support/CaptureStreams.h"
#include "support/TempDir.h"

namespace {

// Target arrays for one read. Faces keep the numbers as the file writes them, counted from 1, so
// an index needs one subtracted before it is used on these vectors.
struct Mesh {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<ObjFace> faces;
};

// Opens and reads like the drawable does: counts first, arrays sized from them.
Mesh readMesh(ObjFile& file)
{
    // The arrays have to get their sizes before read is called, since it is handed the vectors to
    // fill and the counts are known as soon as the file is open.
    Mesh mesh;
    mesh.positions.resize(file.vertexCount);
    mesh.normals.resize(file.normalCount);
    mesh.uvs.resize(file.uvCount);
    mesh.faces.resize(file.faceCount);
    file.read(mesh.positions, mesh.normals, mesh.uvs, mesh.faces);
    return mesh;
}

// What an exporter writes around the data, interleaved with it.
const std::string exportedMesh =
    "# exported\r\n"
    "mtllib x.mtl\r\n"
    "o Quad\r\n"
    "v 1 2 3\r\n"
    "vt 0.5 0.25\r\n"
    "vn 0 0 1\r\n"
    "v -1.5 0 2e1\r\n"
    "g group\r\n"
    "v 0 1 0 7\r\n"          // a fourth number is ignored
    "vt 1 0 9\r\n"           // a third number is ignored
    "v 2 2 2\r\n"
    "s off\r\n"
    "usemtl m\r\n"
    "f 1/1/1 2/2/1 3/1/1\r\n"
    "f 1/2/1 3/1/1 4/2/1 2/1/1\r\n"  // a quad: the fourth corner is ignored
    "f 4/1/1 3/2/1 2/1/1 \r\n";      // a space before the CR still reads

TEST(ObjFile, CountsEachKindWhenOpened)
{
    TempDir dir;
    CaptureStreams quiet;
    // The shared mesh has four v lines; the appended vp line brings the position count to five.
    // Only the opening is tested here, because reading such a line throws, as the malformed cases
    // show.
    ObjFile file(dir.write("m.obj", exportedMesh + "vp 1 2 3\r\n"));  // vp counts as a position
    EXPECT_EQ(file.vertexCount, 5);
    EXPECT_EQ(file.normalCount, 1);
    EXPECT_EQ(file.uvCount, 2);
    EXPECT_EQ(file.faceCount, 3);
}

TEST(ObjFile, ReadsEveryKindInFileOrder)
{
    TempDir dir;
    const std::string path = dir.write("Objects/quad.obj", exportedMesh);
    // Capturing starts before the file is opened, since the first of the two expected output lines
    // is printed by the constructor and the second by read.
    CaptureStreams captured;
    ObjFile file(path);
    Mesh mesh = readMesh(file);

    const std::vector<Vec3> positions = {{1, 2, 3}, {-1.5f, 0, 20}, {0, 1, 0}, {2, 2, 2}};
    EXPECT_EQ(mesh.positions, positions);
    EXPECT_EQ(mesh.normals, std::vector<Vec3>({{0, 0, 1}}));
    // v is stored as written, not flipped.
    EXPECT_EQ(mesh.uvs, std::vector<Vec2>({{0.5f, 0.25f}, {1, 0}}));
    // Nine numbers per face, three for each corner in the order position, uv, normal. The quad's
    // corners 1/2/1, 3/1/1 and 4/2/1 are kept, and its last one, 2/1/1, is dropped.
    const std::vector<ObjFace> faces = {
        {1, 1, 1, 2, 2, 1, 3, 1, 1}, {1, 2, 1, 3, 1, 1, 4, 2, 1}, {4, 1, 1, 3, 2, 1, 2, 1, 1}};
    EXPECT_EQ(mesh.faces, faces);
    EXPECT_EQ(captured.stdoutText(), "Open Object: " + path + "\nreading Object: " + path + "\n");
}

TEST(ObjFile, AMeshWithoutFacesReads)
{
    TempDir dir;
    CaptureStreams quiet;
    ObjFile file(dir.write("m.obj", "v 1 2 3\r\n"));
    Mesh mesh = readMesh(file);
    EXPECT_EQ(file.faceCount, 0);
    EXPECT_EQ(mesh.positions, std::vector<Vec3>({{1, 2, 3}}));
}

// The last line of a file without a line end loses its final character.
TEST(ObjFile, LastLineWithoutLineEndLosesItsFinalCharacter)
{
    TempDir dir;
    CaptureStreams quiet;
    // Without a line end the final 5 is lost, so 0.25 reads as 0.2 and no error is raised.
    ObjFile uvLast(dir.write("uv.obj", "vt 0.5 0.25"));
    EXPECT_EQ(readMesh(uvLast).uvs[0], Vec2(0.5f, 0.2f));

    // Here the lost character is the last normal index: the corner 1/1/1 shrinks to 1/1/ and its
    // empty third number cannot be read.
    ObjFile faceLast(dir.write("f.obj", "v 0 0 0\r\nvt 0 0\r\nvn 0 0 1\r\nf 1/1/1 1/1/1 1/1/1"));
    EXPECT_EQ(thrownText([&] { readMesh(faceLast); }), cString("Unable to read Value"));
}

TEST(ObjFile, MalformedLinesThrowTheirKindsMessage)
{
    // One position, one uv and one normal, so that index 1 exists for every kind and a face case
    // fails by its shape, not by its range.
    const std::string valid = "v 0 0 0\r\nvt 0 0\r\nvn 0 0 1\r\n";
    const struct {
        const char* name;
        std::string file;
        const char* error;
    } cases[] = {
        {"position with two values", "v 1 2\r\n", "Could not read Vertex"},
        {"v alone", "v\r\n", "Could not read Vertex"},
        {"normal with two values", "vn 1 2\r\n", "Could not read Normal"},
        {"uv with one value", "vt 1\r\n", "Could not read Uv"},
        {"position with a letter", "v 1 y 2\r\n", "Unable to read Value"},
        {"double spaces", "v 1  2 3\r\n", "Unable to read Value"},
        {"tabs", "v 1\t2\t3\r\n", "Could not read Vertex"},
        {"vp with a space after it", "vp 1 2 3\r\n", "Unable to read Value"},
        {"face with two corners", valid + "f 1/1/1 1/1/1\r\n", "Could not read Face"},
        {"f alone", valid + "f\r\n", "Could not read Face"},
        {"corner with position only", valid + "f 1 1 1\r\n", "Could not read Part of Face"},
        {"corner with position and uv", valid + "f 1/1 1/1 1/1\r\n", "Could not read Part of Face"},
        {"empty uv index", valid + "f 1//1 1//1 1//1\r\n", "Unable to read Value"},
        {"index beyond 32 bits", valid + "f 1/1/1 1/1/1 1/1/4294967297\r\n", "Unable to read Value"},
        // Faults of several kinds: positions first, then normals, uvs and faces,
        // wherever their lines stand.
        {"a bad normal before a bad position", "vn 1 2\r\nv 1 2\r\n", "Could not read Vertex"},
        {"a bad face before a bad uv", valid + "f 1/1\r\nvt 1\r\n", "Could not read Uv"},
        {"a bad face before a bad normal", valid + "f 1\r\nvn x 1 2\r\n", "Unable to read Value"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureStreams quiet;
        // Opening stays outside the checked call: a malformed line is still counted without
        // complaint, and the error comes from read.
        ObjFile file(dir.write("bad.obj", c.file));
        EXPECT_EQ(thrownText([&] { readMesh(file); }), cString(c.error));
    }
}

// The drawable indexes its arrays with the face indices, so the reader refuses
// any index outside 1 .. the count of its kind, naming the file.
TEST(ObjFile, RefusesFaceIndicesOutsideTheirArrays)
{
    // Three positions but a single uv and a single normal, so index 2 is valid for a position and
    // already too large for the other two kinds.
    const std::string data = "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nvt 0 0\r\nvn 0 0 1\r\n";
    const struct {
        const char* name;
        std::string file;
        const char* named;
    } cases[] = {
        {"position 0", data + "f 0/1/1 2/1/1 3/1/1\r\n", "position 0"},
        {"negative position", data + "f 1/1/1 -1/1/1 3/1/1\r\n", "position -1"},
        {"position beyond the count", data + "f 1/1/1 2/1/1 4/1/1\r\n", "position 4"},
        {"uv beyond the count", data + "f 1/1/1 2/2/1 3/1/1\r\n", "uv 2"},
        {"normal beyond the count", data + "f 1/1/1 2/1/1 3/1/2\r\n", "normal 2"},
        {"uv without any uv line", "v 0 0 0\r\nvn 0 0 1\r\nf 1/1/1 1/1/1 1/1/1\r\n", "uv 1"},
        {"in the second face", data + "f 1/1/1 2/1/1 3/1/1\r\nf 1/1/1 2/1/1 9/1/1\r\n", "face 2"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureStreams quiet;
        const std::string path = dir.write("Objects/bad.obj", c.file);
        ObjFile file(path);
        std::string thrown = thrownText([&] { readMesh(file); });
        // Finding the text at place 0 means the message starts with it. The case's own words, such
        // as "uv 2", may follow anywhere after that.
        EXPECT_EQ(thrown.rfind("string: Face index out of range in " + path, 0), 0u) << thrown;
        EXPECT_NE(thrown.find(c.named), std::string::npos) << thrown;
    }
}

TEST(ObjFile, RefusesALongLineWhenOpened)
{
    TempDir dir;
    CaptureStreams quiet;
    // Two characters and 120 dashes make a line of 122, over the limit of 99. Being a comment does
    // not exempt it, and the line number in the message counts from 1.
    const std::string path = dir.write("long.obj", "v 1 2 3\r\n# " + std::string(120, '-') + "\r\n");
    std::string thrown = thrownText([&] { ObjFile file(path); });
    EXPECT_EQ(thrown, "string: Line 2 longer than 99 characters in " + path);
}

}  // namespace
