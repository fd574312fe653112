/*
 * Checks what a drawable does between its files and the screen: finishing from material, texture
 * and mesh, the layout of its vertex buffer, its bounding sphere, frustum culling, its transforms
 * and the triangles it hands to Bullet. Tests that finish an object write small files into the
 * fixture's temporary folder and need its GL context. The others fill the fields by hand and run
 * as plain tests without one. Expected values are worked out by hand from the inputs, so a change
 * of axis order, multiplication order or block layout shows up as a wrong number.
 */
#include <btBulletCollisionCommon.h>
#include <cmath>
#include <limits>
#include "drawables/GraficObject.h"
#include "drawables/PhongShaded.h"
#include "drawables/Text.h"
#include "drawables/DrawableFixture.h"

namespace {

// Counts its draws; the frustum test and the finishing are the base class's.
struct CountingObject : GraficObject {
    // Draws nothing, so culling can be tested without GL; the counter shows whether renderCulled
    // got as far as drawing.
    void render() override { ++draws; }
    void renderDepth(ShaderProgram*, const Mat4&, const Mat4&) override {}
    void renderBlur() override {}
    int renderBlurCulled() override { return 0; }
    int draws = 0;
};

// The division by w changes nothing for the shifts, turns and scales used here, whose w stays 1.
Vec3 transformPoint(const Mat4& m, const Vec3& p)
{
    Vec4 q = m * Vec4(p, 1.0f);
    return Vec3(q) / q.w;
}

// The tolerance takes up the rounding of quarter turns, whose sines and cosines do not come out as
// exact zeros and ones.
void expectNear(const Vec3& actual, const Vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Two triangles whose corners pick positions, uvs and normals in different
// orders, so any mix-up of the three indices or of the corners shows.
const char* const mixedMesh =
    "v 1 2 3\r\nv 4 5 6\r\nv 7 8 9\r\nv -1 -2 -3\r\n"
    "vt 0.1 0.2\r\nvt 0.3 0.4\r\nvt 0.5 0.6\r\n"
    "vn 0 0 1\r\nvn 0 1 0\r\nvn 1 0 0\r\n"
    "f 3/1/2 1/2/3 2/3/1\r\n"
    "f 4/3/3 3/2/2 1/1/1\r\n";

// Adds nothing to the fixture but a suite name of its own. GoogleTest does not allow TEST and
// TEST_F to share a suite, so the tests without a context use other names.
class GraficObjectTest : public DrawableTest {};

}  // namespace

TEST_F(GraficObjectTest, FinishReadsMaterialTextureAndMeshInOrder)
{
    writeMaterial("quad_mat", Vec4(1.0f), Vec4(0.2f, 0.8f, 0.0f, 1.0f), "white.tga");
    writeTexture("white.tga", {2, 2, 3}, white);
    writeMesh("quad", quadObj(-1, -1, 1, 1, 0));
    PhongShaded object;
    // The two names choose the files: Objects/quad.obj and Materials/quad_mat.material.
    object.name = "quad";
    object.materialName = "quad_mat";
    object.size = Vec3(1.0f);
    // Loaded before the capture starts, so the text compared below is that of finish alone.
    auto program = shippedProgram("phong");

    CaptureStreams capture;
    object.finish(world, program.get());
    EXPECT_EQ(capture.stdoutText(),
              "Finishing Object: quad\n"
              "Open Material: Materials/quad_mat.material\n"
              "reading Material: Materials/quad_mat.material\n"
              "Textur 'Textures/white.tga' geladen\n"
              "Open Object: Objects/quad.obj\n"
              "reading Object: Objects/quad.obj\n");
    EXPECT_EQ(capture.stderrText(), "");
    // The object keeps the addresses of the world and the program, so both must outlive its use of
    // them.
    EXPECT_EQ(object.context, &world);
    EXPECT_EQ(object.program, program.get());
    ASSERT_NE(object.texture, nullptr);
    EXPECT_TRUE(object.texture->uploaded);
    EXPECT_EQ(object.material.phongAttrib, Vec4(0.2f, 0.8f, 0.0f, 1.0f));
    EXPECT_EQ(object.vertexCount, 4);
    EXPECT_EQ(object.uvCount, 4);
    EXPECT_EQ(object.normalCount, 1);
    EXPECT_EQ(object.faceCount, 2);
    // Two faces of three corners each: corners are drawn one by one, not shared through an index,
    // so the four positions make six vertices.
    EXPECT_EQ(object.drawCount, 6);
    EXPECT_NE(object.vertexBuffer, 0u);
    // Only GL keeps the vertex blocks; what later code reads (positions and
    // faces) stays, what only the upload reads is freed.
    EXPECT_EQ(object.vertices.size(), 4u);
    EXPECT_EQ(object.faces.size(), 2u);
    EXPECT_TRUE(object.normals.empty());
    EXPECT_TRUE(object.uvs.empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GraficObjectTest, FinishWithoutADiffuseMapLoadsNoTexture)
{
    // An empty map name leaves the td1 line out of the material file.
    writeMaterial("plain", Vec4(1.0f), Vec4(1.0f), "");
    writeMesh("plain", quadObj(0, 0, 1, 1, 0));
    PhongShaded object;
    object.name = object.materialName = "plain";
    CaptureStreams capture;
    object.finish(world, nullptr);
    EXPECT_EQ(object.texture, nullptr);
    EXPECT_EQ(capture.stdoutText().find("Textur"), std::string::npos);
}

TEST_F(GraficObjectTest, FinishPlacesTheObjectRotatingAboutXThenYThenZ)
{
    writeMaterial("m", Vec4(1.0f), Vec4(1.0f), "");
    writeMesh("placed", quadObj(0, 0, 1, 1, 0));
    CountingObject object;
    object.name = "placed";
    object.materialName = "m";
    object.position = Vec3(1.0f, 2.0f, 3.0f);
    // In degrees. Two different axes make the order visible: turning about z first would take the
    // doubled (0, 2, 0) to (-2, 0, 0) and end at (-1, 2, 3) instead of (1, 2, 5).
    object.rotation = Vec3(90.0f, 0.0f, 90.0f);
    object.size = Vec3(2.0f);
    finishQuietly(object, world, nullptr);
    // (0, 1, 0) doubled, turned about x to (0, 0, 2) and then about z (no change), moved.
    expectNear(transformPoint(object.modelMatrix, Vec3(0.0f, 1.0f, 0.0f)), Vec3(1.0f, 2.0f, 5.0f));
    // (1, 0, 0) doubled, unchanged by x, turned about z to (0, 2, 0), moved.
    expectNear(transformPoint(object.modelMatrix, Vec3(1.0f, 0.0f, 0.0f)), Vec3(1.0f, 4.0f, 3.0f));
}

TEST_F(GraficObjectTest, FinishLetsReaderAndTextureErrorsThrough)
{
    writeMaterial("m", Vec4(1.0f), Vec4(1.0f), "missing.tga");
    // The mesh is present and valid, so only the texture that was never written can make the first
    // finish fail.
    writeMesh("broken", quadObj(0, 0, 1, 1, 0));
    CountingObject object;
    object.name = "broken";
    object.materialName = "m";
    CaptureStreams quiet;
    EXPECT_THROW(object.finish(world, nullptr), std::string);
    // Now the material file itself is missing; the type of this exception is left open, while a
    // missing texture must throw a std::string.
    object.materialName = "no_such_material";
    EXPECT_ANY_THROW(object.finish(world, nullptr));
}

TEST_F(GraficObjectTest, VertexBufferHoldsFourBlocksPerVertexInCornerOrder)
{
    // These colour values are exact in binary and survive the six decimals of the material text,
    // so they can be compared for equality below.
    writeMaterial("tinted", Vec4(0.25f, 0.5f, 0.75f, 1.0f), Vec4(1.0f), "");
    writeMesh("mixed", mixedMesh);
    PhongShaded object;
    object.name = "mixed";
    object.materialName = "tinted";
    finishQuietly(object, world, nullptr);

    const std::vector<float> data = bufferFloats(object.vertexBuffer);
    // Six corners, each with 3 + 2 + 3 + 4 = 12 floats or 48 bytes. The blocks lie one after
    // another, not interleaved: positions at byte 0, uvs at 72, normals at 120 and colours at 192,
    // 288 bytes in all.
    const size_t n = 6;
    // Stops the test on a wrong size, before the loop reads past the end of the data.
    ASSERT_EQ(data.size() * sizeof(float), 144u * 2) << "144 bytes per triangle";
    const Vec3 positions[] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {-1, -2, -3}};
    const Vec2 uvs[] = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}};
    const Vec3 normals[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    // The f lines of mixedMesh as position, uv and normal, counted from 1 as in the file. Vertex 0
    // is 3/1/2: position (7, 8, 9), uv (0.1, 0.2), normal (0, 1, 0).
    const int corners[6][3] = {{3, 1, 2}, {1, 2, 3}, {2, 3, 1}, {4, 3, 3}, {3, 2, 2}, {1, 1, 1}};
    for (size_t j = 0; j < n; ++j) {
        SCOPED_TRACE("vertex " + std::to_string(j));
        const Vec3& p = positions[corners[j][0] - 1];
        const Vec2& t = uvs[corners[j][1] - 1];
        const Vec3& q = normals[corners[j][2] - 1];
        EXPECT_EQ(Vec3(data[3 * j], data[3 * j + 1], data[3 * j + 2]), p);
        EXPECT_EQ(Vec2(data[3 * n + 2 * j], data[3 * n + 2 * j + 1]), t);        // byte 12n
        EXPECT_EQ(Vec3(data[5 * n + 3 * j], data[5 * n + 3 * j + 1], data[5 * n + 3 * j + 2]), q);  // byte 20n
        EXPECT_EQ(Vec4(data[8 * n + 4 * j], data[8 * n + 4 * j + 1], data[8 * n + 4 * j + 2],
                       data[8 * n + 4 * j + 3]),
                  Vec4(0.25f, 0.5f, 0.75f, 1.0f));  // byte 32n
    }
}

TEST_F(GraficObjectTest, MeshWithoutFacesUploadsAnEmptyBuffer)
{
    writeMaterial("m", Vec4(1.0f), Vec4(1.0f), "");
    // One position but no face: the buffer is filled from the corners of faces, so it stays empty.
    writeMesh("empty", "v 1 2 3\r\n");
    PhongShaded object;
    object.name = "empty";
    object.materialName = "m";
    finishQuietly(object, world, nullptr);
    EXPECT_EQ(object.drawCount, 0);
    EXPECT_TRUE(bufferFloats(object.vertexBuffer).empty());
}

// The centre is the middle of the box and the radius half its diagonal. For (-5, 0, 0) and (-3, 2,
// 0) the half extents are (1, 1, 0), which gives (-4, 1, 0) and the root of 2. A maximum that
// started at 0 would move that centre to x = -2.5.
TEST(GraficObjectBounds, SphereEnclosesTheBoxOfThePositions)
{
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<Vec3> positions;
        Vec3 center;
        float radius;
    };
    const Case cases[] = {
        {"unit box", {{-1, -1, -1}, {1, 1, 1}, {0, 0, 0}}, {0, 0, 0}, std::sqrt(3.0f)},
        {"all x negative", {{-5, 0, 0}, {-3, 2, 0}}, {-4, 1, 0}, std::sqrt(2.0f)},
        {"one point", {{2, 3, 4}}, {2, 3, 4}, 0.0f},
        {"no positions", {}, {0, 0, 0}, infinity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingObject object;
        object.vertices = c.positions;
        // Set along with the positions, as finish leaves the two in step.
        object.vertexCount = static_cast<int32_t>(c.positions.size());
        object.computeBoundingSphere();
        EXPECT_EQ(object.boundCenter, c.center);
        // Infinity minus infinity is NaN, so a difference cannot be held against a tolerance here.
        if (std::isinf(c.radius))
            EXPECT_TRUE(std::isinf(object.boundRadius));
        else
            EXPECT_NEAR(object.boundRadius, c.radius, 1e-5f);
    }
}

TEST(GraficObjectFrustum, CullsSpheresWhollyOutsideTheViewVolume)
{
    // Camera at the origin looking down -z; near 1, far 100, 90 degrees up and
    // down, square aspect: the side planes are the diagonals x = ±z, y = ±z.
    DrawableTestWorld world;
    // Only the view and these four fields are replaced; the projection matrix keeps the values
    // from the world's constructor.
    world.camera->view = Mat4(1.0f);
    world.camera->near = 1.0f;
    world.camera->far = 100.0f;
    world.camera->fov = 90.0f;
    world.camera->aspect = 1.0f;
    struct Case {
        const char* what;
        Vec3 center;
        float radius;
        Mat4 model;
        bool visible;
    };
    const Mat4 identity(1.0f);
    const float d = 1.0f / std::sqrt(2.0f);  // distance from a side plane per unit of overshoot
    // A centre at x = 10 + 2 / d and z = -10 lies 2 / d beyond the diagonal plane along x, which
    // is a distance of 2 from it. A radius of 1.9 therefore stays outside and 2.1 reaches in.
    const Case cases[] = {
        {"straight ahead", {0, 0, -10}, 1, identity, true},
        {"behind the camera", {0, 0, 10}, 1, identity, false},
        {"behind but reaching past the near plane", {0, 0, 0.5f}, 2, identity, true},
        {"beyond the far plane", {0, 0, -110}, 5, identity, false},
        {"beyond the far plane by less than the radius", {0, 0, -103}, 5, identity, true},
        {"right of the view", {10 + 2 / d, 0, -10}, 1.9f, identity, false},
        {"right, reaching in", {10 + 2 / d, 0, -10}, 2.1f, identity, true},
        {"left of the view", {-10 - 2 / d, 0, -10}, 1.9f, identity, false},
        {"left, reaching in", {-10 - 2 / d, 0, -10}, 2.1f, identity, true},
        {"above the view", {0, 10 + 2 / d, -10}, 1.9f, identity, false},
        {"above, reaching in", {0, 10 + 2 / d, -10}, 2.1f, identity, true},
        {"below the view", {0, -10 - 2 / d, -10}, 1.9f, identity, false},
        {"below, reaching in", {0, -10 - 2 / d, -10}, 2.1f, identity, true},
        // 1 unit outside once scaled tenfold: a scaled radius of 5 would reach in.
        {"radius ignores the model's scale", {1 + 0.1f / d, 0, -1}, 0.5f, glm::scale(identity, Vec3(10.0f)), false},
        {"moved into view by the model", {0, 0, 10}, 1, glm::translate(identity, Vec3(0, 0, -20)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingObject object;
        // The frustum test takes its camera from the context, so this must be set before culling.
        object.context = &world;
        object.boundCenter = c.center;
        object.boundRadius = c.radius;
        object.modelMatrix = c.model;
        EXPECT_EQ(object.isInViewFrustum(), c.visible);
        // The return value is the number of objects drawn, and must agree with the calls render
        // really got.
        EXPECT_EQ(object.renderCulled(), c.visible ? 1 : 0);
        EXPECT_EQ(object.draws, c.visible ? 1 : 0);
    }
}

TEST(GraficObjectFrustum, AMeshWithoutPositionsIsNeverCulled)
{
    DrawableTestWorld world;
    CountingObject object;
    object.context = &world;
    object.computeBoundingSphere();
    // Puts the centre far behind the camera, which stands at z = 5. The infinite radius that an
    // empty mesh gets still reaches past every plane.
    object.modelMatrix = glm::translate(Mat4(1.0f), Vec3(0, 0, 1000));
    EXPECT_EQ(object.renderCulled(), 1);
}

TEST(GraficObjectTransforms, ComposeInTheirDocumentedOrder)
{
    CountingObject object;
    const Quat quarterTurnZ = glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1));

    object.position = Vec3(1, 2, 3);
    object.orientation = quarterTurnZ;
    object.size = Vec3(2.0f);
    // A leftover shift that would show in the result if the rebuild did not discard it. Without it
    // (1, 0, 0) is doubled, turned to (0, 2, 0) and moved to (1, 4, 3).
    object.modelMatrix = glm::translate(Mat4(1.0f), Vec3(100.0f));
    object.rebuildModelMatrix();  // starts again from the identity
    expectNear(transformPoint(object.modelMatrix, Vec3(1, 0, 0)), Vec3(1, 4, 3));

    // Post-multiplied: scale first, then the turn, then the shift, then what was there.
    object.modelMatrix = glm::translate(Mat4(1.0f), Vec3(5, 0, 0));
    // The arguments are shift, scale and turn. (0, 1, 0) is scaled to (0, 3, 0), turned to (-3, 0,
    // 0), shifted to (-3, 1, 0) and then moved by the earlier 5 to (2, 1, 0).
    object.applyTransform(Vec3(0, 1, 0), Vec3(1, 3, 1), quarterTurnZ);
    expectNear(transformPoint(object.modelMatrix, Vec3(0, 1, 0)), Vec3(2, 1, 0));

    object.modelMatrix = glm::translate(Mat4(1.0f), Vec3(5, 0, 0));
    // The new factor goes on the right and acts first: (1, 1, 1) doubles to (2, 2, 2) and then
    // moves to (7, 2, 2). On the left it would double the shift too and give (12, 2, 2).
    object.multiplyModelMatrix(glm::scale(Mat4(1.0f), Vec3(2.0f)));
    expectNear(transformPoint(object.modelMatrix, Vec3(1, 1, 1)), Vec3(7, 2, 2));

    object.boundCenter = Vec3(1, 1, 1);
    expectNear(object.worldCenter(), Vec3(7, 2, 2));

    object.resetModelMatrix();
    EXPECT_EQ(object.modelMatrix, Mat4(1.0f));
}

TEST(GraficObjectPhysics, AddsTrianglesInPhysicsAxesWithoutMergingVertices)
{
    CountingObject object;
    object.vertices = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // Each face is three corners of position, uv and normal index, counted from 1. The same face
    // twice gives six corners on three positions, so any merging would lower the vertex count.
    object.faces = {ObjFace{1, 1, 1, 2, 1, 1, 3, 1, 1}, ObjFace{1, 1, 1, 2, 1, 1, 3, 1, 1}};
    object.faceCount = 2;
    object.modelMatrix = glm::translate(Mat4(1.0f), Vec3(10, 0, 0));
    btTriangleMesh mesh;
    object.addTrianglesTo(&mesh);
    ASSERT_EQ(mesh.getNumTriangles(), 2);
    const btIndexedMesh& part = mesh.getIndexedMeshArray()[0];
    ASSERT_EQ(part.m_numVertices, 6) << "shared corners stay separate vertices";
    const unsigned char* vertexBase = nullptr;
    const unsigned char* indexBase = nullptr;
    int numVerts = 0, vertexStride = 0, indexStride = 0, numFaces = 0;
    PHY_ScalarType vertexType, indexType;
    mesh.getLockedReadOnlyVertexIndexBase(&vertexBase, numVerts, vertexType, vertexStride, &indexBase, indexStride,
                                          numFaces, indexType);
    // The loop below reads the vertices as float, which holds only for this type.
    ASSERT_EQ(vertexType, PHY_FLOAT);
    // After the model's shift, (x, y, z) becomes (x, z, -y): (1, 2, 3) moves to (11, 2, 3) and is
    // stored as (11, 3, -2).
    const Vec3 expected[] = {{11, 3, -2}, {14, 6, -5}, {17, 9, -8}};
    for (int i = 0; i < 6; ++i) {
        // Steps by the stride in bytes, since a stored vertex may be wider than its three floats.
        const float* v = reinterpret_cast<const float*>(vertexBase + i * vertexStride);
        EXPECT_EQ(Vec3(v[0], v[1], v[2]), expected[i % 3]) << "vertex " << i;
    }
    mesh.unLockReadOnlyVertexBase(0);
}

TEST_F(GraficObjectTest, DestructorsReleaseTheirBuffers)
{
    writeMaterial("m", Vec4(1.0f), Vec4(1.0f), "");
    writeMesh("thing", quadObj(0, 0, 1, 1, 0));
    auto object = std::make_unique<PhongShaded>();
    object->name = "thing";
    object->materialName = "m";
    finishQuietly(*object, world, nullptr);
    // Copied out because the object that holds the name is gone when it is asked for again.
    const GLuint buffer = object->vertexBuffer;
    EXPECT_TRUE(glIsBuffer(buffer));
    // Destroyed while the fixture's context is still current, which deleting a GL buffer needs.
    object.reset();
    EXPECT_FALSE(glIsBuffer(buffer));
}

// A plain test without a GL context, so constructing and destroying an unfinished drawable must
// not depend on one.
TEST(DrawablesWithoutContext, CanBeMadeAndDestroyed)
{
    // The scene reader and the world make drawables before anything is finished.
    auto phong = std::make_unique<PhongShaded>();
    // The two numbers become x and y of the position, and z is 0.
    auto text = std::make_unique<Text>(0.3f, -0.2f, "text1", "Zeit: 00:00:00");
    EXPECT_EQ(text->name, "text1");
    EXPECT_EQ(text->position, Vec3(0.3f, -0.2f, 0.0f));
    phong.reset();
    text.reset();
}
