/*
 * Checks how a scene file becomes a camera, lights, drawables and an ambient colour. The file is
 * opened first, which yields the numbers of lights and objects; the arrays are sized from these,
 * and one read then fills everything by numbered keys such as l1n or o2t. The helpers build
 * complete light and object blocks, so a test only has to write out what it leaves out or breaks.
 * Beyond plain values, the tests fix how the counts arise from line numbers, what missing keys
 * leave behind, which class a material name selects, and which errors end the read.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "drawables/GraficObject.h"
#include "drawables/Hud.h"
#include "drawables/PhongShaded.h"
#include "drawables/Skybox.h"
#include "scene/Camera.h"
#include "scene/Light.h"
#include "drawables/SceneDrawables.h"
#include "scene/SceneFile.h"
#include "scene/ThrownText.h"
#include "support/CaptureStreams.h"
#include "support/TempDir.h"

namespace {

// What world construction does with a scene file: open, size from the counts, read.
struct ReadScene {
    // The vectors must be sized between opening and reading: the lights are passed as a bare
    // pointer without a length, so the room behind it has to match the file's count. An error in
    // either stage leaves through this constructor.
    explicit ReadScene(const std::string& path)
    {
        SceneFile file(path);
        lights.resize(file.lightCount);
        drawables.resize(file.sceneObjectCount);
        readSceneDrawables(file, camera, lights.data(), drawables, ambient);
    }
    Camera camera;
    std::vector<Light> lights;
    std::vector<std::unique_ptr<GraficObject>> drawables;
    // Starts at a value that no expected ambient colour has, so a read that failed to set it would
    // show up in the comparison.
    Vec4 ambient{9.0f};
};

// A complete light takes seven lines, all starting with l, and that number matters because lights
// are counted by dividing such lines by seven. The x position equals the light's number, which
// lets a test tell which block a light was filled from.
std::string light(int i, const std::string& name)
{
    const std::string p = "l" + std::to_string(i);
    return p + "n " + name + "\r\n" + p + "t " + std::to_string(i) + " 2 3\r\n" + p + "r 0 90 0\r\n" +
           p + "s 1 1 1\r\n" + p + "c 1 0.5 0.25\r\n" + p + "e 0.5\r\n" + p + "d 42\r\n";
}

// A complete object takes six lines starting with o, the divisor for the object count. As with the
// lights, x carries the number. The four values after qr begin with w.
std::string object(int i, const std::string& material, const std::string& name)
{
    const std::string p = "o" + std::to_string(i);
    return p + "m " + material + "\r\n" + p + "n " + name + "\r\n" + p + "t " + std::to_string(i) +
           " 0 0\r\n" + p + "r 0 0 45\r\n" + p + "s 2 2 2\r\n" + p + "qr 0.5 0.1 0.2 0.3\r\n";
}

TEST(SceneFile, ReadsHeaderLightsAndObjects)
{
    TempDir dir;
    const std::string path = dir.write("Scene/track1.scene",
                                       "# a level\r\n"
                                       "amb 0.1 0.2 0.3\r\n"
                                       "ct 1 2 3\r\n"
                                       "cr -90 0 180\r\n"
                                       "cs 1 1 1\r\n" +
                                           light(1, "sun") + light(2, "lamp1") +
                                           object(1, "track", "track") + object(2, "skybox", "sky"));
    CaptureStreams captured;
    ReadScene scene(path);
    EXPECT_EQ(captured.stdoutText(), "Open Scene: " + path + "\nreading Scene: " + path + "\n");

    // The file gives three numbers; the fourth component is filled in as 1, as it is for a light's
    // colour.
    EXPECT_EQ(scene.ambient, Vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(scene.camera.position, Vec3(1, 2, 3));
    EXPECT_EQ(scene.camera.rotation, Vec3(-90, 0, 180));
    EXPECT_EQ(scene.camera.scale, Vec3(1, 1, 1));

    ASSERT_EQ(scene.lights.size(), 2u);
    const Light& lamp = scene.lights[1];
    EXPECT_EQ(scene.lights[0].name, "sun");
    EXPECT_EQ(lamp.name, "lamp1");
    EXPECT_EQ(lamp.position, Vec3(2, 2, 3));
    EXPECT_EQ(lamp.rotation, Vec3(0, 90, 0));
    EXPECT_EQ(lamp.size, Vec3(1, 1, 1));
    EXPECT_EQ(lamp.color, Vec4(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(lamp.paramE, 0.5f);
    EXPECT_EQ(lamp.paramD, 42.0f);
    // Reading sets only the light's plain values; its matrices are still marked as not computed
    // afterwards.
    EXPECT_FALSE(lamp.matricesReady);

    ASSERT_EQ(scene.drawables.size(), 2u);
    const GraficObject& track = *scene.drawables[0];
    EXPECT_EQ(track.name, "track");
    EXPECT_EQ(track.materialName, "track");
    EXPECT_EQ(track.position, Vec3(1, 0, 0));
    EXPECT_EQ(track.rotation, Vec3(0, 0, 45));
    EXPECT_EQ(track.size, Vec3(2, 2, 2));
    // Written w x y z, stored x y z w.
    EXPECT_EQ(track.orientation.w, 0.5f);
    EXPECT_EQ(track.orientation.x, 0.1f);
    EXPECT_EQ(track.orientation.y, 0.2f);
    EXPECT_EQ(track.orientation.z, 0.3f);
    EXPECT_EQ(scene.drawables[1]->name, "sky");
}

TEST(SceneFile, MaterialNameChoosesTheKind)
{
    // The whole name has to match, including case: "Skybox" and "hud2" fall through to the general
    // kind, just like any ordinary material.
    const struct {
        std::string material;
        const char* kind;
    } cases[] = {
        {"skybox", "Skybox"}, {"hud", "Hud"}, {"track", "PhongShaded"},
        {"Skybox", "PhongShaded"}, {"hud2", "PhongShaded"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.material);
        CaptureStreams quiet;
        ReadScene scene(dir.write("s.scene", object(1, c.material, "thing")));
        ASSERT_EQ(scene.drawables.size(), 1u);
        GraficObject* drawn = scene.drawables[0].get();
        // The special kinds are asked for first, so a sky or a hud would still get its own name
        // here if it also passed as a PhongShaded.
        const char* kind = dynamic_cast<Skybox*>(drawn)        ? "Skybox"
                           : dynamic_cast<Hud*>(drawn)         ? "Hud"
                           : dynamic_cast<PhongShaded*>(drawn) ? "PhongShaded"
                                                               : "other";
        EXPECT_STREQ(kind, c.kind);
        if (auto* sky = dynamic_cast<Skybox*>(drawn)) {
            EXPECT_EQ(sky->skyLight, 1.0f);
        }
    }
}

// The counts only divide the numbers of lines; missing keys read as zeros.
TEST(SceneFile, CountsAndMissingLines)
{
    TempDir dir;
    {
        SCOPED_TRACE("a light without c, an object without n, s and qr");
        CaptureStreams quiet;
        // Six light keys and the stray "lamp comment" make seven lines starting with l, hence one
        // light. Three object keys and ox, oy and oz make six starting with o, hence one object.
        // Stray lines thus stand in for the missing keys in the count, but supply no values.
        ReadScene scene(dir.write("s.scene", "l1n sun\r\nl1t 1 2 3\r\nl1r 0 0 0\r\nl1s 1 1 1\r\n"
                                             "l1e 1\r\nl1d 1\r\nlamp comment\r\n"
                                             "o1m rock\r\no1t 1 1 1\r\no1r 0 0 0\r\nox\r\noy\r\noz\r\n"));
        ASSERT_EQ(scene.lights.size(), 1u);
        EXPECT_EQ(scene.lights[0].color, Vec4(0, 0, 0, 1));
        ASSERT_EQ(scene.drawables.size(), 1u);
        const GraficObject& rock = *scene.drawables[0];
        EXPECT_EQ(rock.name, "rock");  // named after its material
        EXPECT_EQ(rock.size, Vec3(0.0f));
        EXPECT_EQ(rock.orientation.x, 0.0f);
        // A missing rotation is all zeros, w included, and not the identity quaternion, whose w
        // would be 1.
        EXPECT_EQ(rock.orientation.w, 0.0f);
    }
    // The division drops the remainder: 7 + 6 = 13 light lines give 13 / 7 = 1, so the incomplete
    // second light vanishes without an error. In the last case five bare o lines and "only" reach
    // six and yield an object that has no key at all.
    const struct {
        const char* name;
        std::string file;
        size_t lights, objects;
    } cases[] = {
        {"header keys only", "amb 1 1 1\r\nct 0 0 0\r\ncr 0 0 0\r\ncs 1 1 1\r\n", 0, 0},
        {"thirteen light lines make one light", light(1, "sun") + "l2n lamp\r\nl2t 0 0 0\r\nl2r 0 0 0\r\nl2s 1 1 1\r\nl2c 1 1 1\r\nl2e 1\r\n", 1, 0},
        {"six stray o lines make an empty object", "o\r\no\r\no\r\no\r\no\r\nonly\r\n", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureStreams quiet;
        ReadScene scene(dir.write("s.scene", c.file));
        EXPECT_EQ(scene.lights.size(), c.lights);
        EXPECT_EQ(scene.drawables.size(), c.objects);
        // Only the case with stray o lines gets here with a drawable. Its empty material name
        // selects the general kind.
        for (const auto& drawn : scene.drawables) {
            EXPECT_EQ(drawn->materialName, "");
            EXPECT_NE(dynamic_cast<PhongShaded*>(drawn.get()), nullptr);
        }
    }
}

// "l1n" must not pick up "l10n ...", nor "o1t" pick up "o11t ...".
TEST(SceneFile, NumbersTenAndAboveKeepTheirOwnKeys)
{
    // Twelve of each, so that the numbers 10 to 12 share their first digit with number 1. Blocks
    // are numbered from 1 and the arrays from 0, hence the i - 1 below.
    std::string file;
    for (int i = 1; i <= 12; ++i)
        file += light(i, "light" + std::to_string(i));
    for (int i = 1; i <= 12; ++i)
        file += object(i, "m" + std::to_string(i), "object" + std::to_string(i));
    TempDir dir;
    CaptureStreams quiet;
    ReadScene scene(dir.write("s.scene", file));
    ASSERT_EQ(scene.lights.size(), 12u);
    ASSERT_EQ(scene.drawables.size(), 12u);
    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scene.lights[i - 1].name, "light" + std::to_string(i));
        EXPECT_EQ(scene.lights[i - 1].position.x, float(i));
        EXPECT_EQ(scene.drawables[i - 1]->name, "object" + std::to_string(i));
        EXPECT_EQ(scene.drawables[i - 1]->materialName, "m" + std::to_string(i));
        EXPECT_EQ(scene.drawables[i - 1]->position.x, float(i));
    }
}

TEST(SceneFile, ErrorsEndTheRead)
{
    // In the last case the object already has a valid qr line. The appended one makes seven o
    // lines, still one object, and its three numbers end the read although the earlier line was
    // complete.
    const struct {
        const char* name;
        std::string file;
        std::string error;
    } cases[] = {
        {"camera with two numbers", "ct 1 2\r\n", cString("Could not read Attrib")},
        {"ambient with a word", "amb 1 x 1\r\n", cString("Unable to read Value")},
        {"a quaternion with three numbers", object(1, "m", "n") + "o1qr 1 0 0\r\n", cString("Could not read Attrib")},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureStreams quiet;
        EXPECT_EQ(thrownText([&] { ReadScene scene(dir.write("s.scene", c.file)); }), c.error);
    }
    CaptureStreams quiet;
    // Merely opening the file throws here, without any read. A line of 200 spaces holds no key but
    // is measured all the same, and this message is a string object because it names the file.
    const std::string path = dir.write("long.scene", "amb 1 1 1\r\n" + std::string(200, ' ') + "\r\n");
    EXPECT_EQ(thrownText([&] { SceneFile file(path); }), "string: Line 2 longer than 99 characters in " + path);
}

}  // namespace
