#pragma once
#include <GL/glew.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Math.h"
#include "scene/Material.h"
#include "scene/ObjFile.h"
#include "gl/Texture.h"
#include "window/ScreenLayout.h"

struct DrawContext;
class ShaderProgram;
class btTriangleMesh;

// Base of everything drawn: placement from the scene file, mesh, material,
// diffuse texture, one vertex buffer and a bounding sphere for culling.
//
// Vertex data of n = 3 * faceCount vertices, four blocks one after another:
// positions (3 floats, byte 0), uvs (2, byte 12n), normals (3, byte 20n),
// colours (4, byte 32n): 144 bytes per triangle.
class GraficObject {
public:
    GraficObject() = default;
    virtual ~GraficObject();
    GraficObject(const GraficObject&) = delete;
    GraficObject& operator=(const GraficObject&) = delete;

    // Reads material, texture and mesh, builds the model matrix and the bounding sphere.
    virtual void finish(DrawContext& context, ShaderProgram* program);
    // The material file finish reads.
    virtual std::string materialPath() const { return "Materials/" + materialName + ".material"; }
    virtual void render() = 0;
    virtual void renderDepth(ShaderProgram* program, const Mat4& lightView, const Mat4& lightProjection) = 0;
    virtual void renderBlur() = 0;
    virtual int renderBlurCulled() = 0;
    // Whether renderDepth writes anything into the sun's depth map.
    virtual bool castsShadow() const { return true; }
    // Draws when the bounding sphere meets the camera's view volume; returns 1 if drawn.
    virtual int renderCulled();

    std::string getName() const { return name; }
    const std::string& mesh() const { return meshName.empty() ? name : meshName; }
    void rebuildModelMatrix();   // T(position) * R(orientation) * S(size)
    Mat4 placementMatrix() const;  // what rebuildModelMatrix sets: the scene placement
    void resetModelMatrix();
    void applyTransform(const Vec3& translation, const Vec3& scale, const Quat& rotation);
    void multiplyModelMatrix(const Mat4& m);
    // Builds the four vertex blocks from the parsed mesh and hands them to GL;
    // no client copy is kept, nothing reads it after the upload.
    void uploadVertexData(GLuint buffer);
    // Once every buffer is uploaded: frees the parsed normals and uvs, which only
    // the upload reads. Positions and faces stay for the physics mesh, the
    // shadow map's mesh boxes, culling and the level's fingerprint.
    void freeUploadedAttributes();
    void computeBoundingSphere();
    Vec3 worldCenter() const;
    // Adds the triangles in physics axes (physicsFromScene).
    void addTrianglesTo(btTriangleMesh* mesh) const;
    // The frustum test of renderCulled, without drawing.
    bool isInViewFrustum() const;

    std::string name;
    std::string materialName;
    std::string meshName;  // Objects/<meshName>.obj; empty: the object's name
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};               // degrees, used by finish
    Quat orientation{1.0f, 0.0f, 0.0f, 0.0f};  // used by rebuildModelMatrix
    Vec3 size{0.0f};
    Mat4 modelMatrix{1.0f};
    std::vector<Vec3> vertices;
    int32_t vertexCount = 0;
    std::vector<Vec3> normals;         // empty once uploaded; the counts stay
    int32_t normalCount = 0;
    std::vector<Vec2> uvs;             // empty once uploaded
    int32_t uvCount = 0;
    std::vector<ObjFace> faces;
    int32_t faceCount = 0;
    Material material;
    std::shared_ptr<Texture> texture;  // present when the material names a "td1" map; shared by its users
    ShaderProgram* program = nullptr;
    DrawContext* context = nullptr;  // what finish was given: camera, lights, aspect
    GLuint vertexBuffer = 0;
    int32_t drawCount = 0;
    Vec3 boundCenter{0.0f};
    float boundRadius = 0.0f;
    ScreenAnchor screenAnchor = ScreenAnchor::BottomRight;  // HUD pieces: the corner kept on a screen not 4:3

protected:
    // The finish shared by PhongShaded, Skybox and Hud: store the program,
    // base finish, one buffer, upload.
    void finishWithVertexBuffer(DrawContext& context, ShaderProgram* program);
};
