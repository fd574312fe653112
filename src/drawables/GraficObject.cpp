/*
 * Loads an object's material, texture and mesh, places it in the scene and puts its triangles into
 * a vertex buffer. finish has to come first: it sets the context that the culling test reads the
 * camera from, and the bounding sphere and faces that the other steps use. After the upload the
 * positions and faces stay in memory, and modelMatrix carries them into the scene for culling and
 * into the physics mesh.
 */
#include "drawables/GraficObject.h"
#include <btBulletCollisionCommon.h>
#include <cmath>
#include <iostream>
#include <limits>
#include "drawables/DrawContext.h"
#include "race/SceneAxes.h"
#include "scene/MaterialFile.h"
#include "scene/ObjFile.h"

GraficObject::~GraficObject()
{
    // Only a finished object has a buffer, and then a context exists.
    if (vertexBuffer != 0)
        glDeleteBuffers(1, &vertexBuffer);
}

void GraficObject::finish(DrawContext& context_, ShaderProgram*)
{
    context = &context_;
    std::cout << "Finishing Object: " << name << std::endl;
    // Each step is multiplied on the right, so a vertex meets them in reverse: scaled, turned
    // about x, then y, then z, and moved last. The product is appended to what modelMatrix already
    // holds, not put in its place.
    Mat4 placement = glm::translate(Mat4(1.0f), position);
    placement = rotateDegrees(placement, rotation.z, Vec3(0.0f, 0.0f, 1.0f));
    placement = rotateDegrees(placement, rotation.y, Vec3(0.0f, 1.0f, 0.0f));
    placement = rotateDegrees(placement, rotation.x, Vec3(1.0f, 0.0f, 0.0f));
    modelMatrix = modelMatrix * glm::scale(placement, size);

    // The material is read first because the texture's path comes from it.
    MaterialFile materialFile(materialPath());
    materialFile.read(material);
    const std::string diffuseMap = diffuseTexturePath(material);
    if (!diffuseMap.empty())
        texture = context_.textures.get(diffuseMap);

    ObjFile objFile("Objects/" + mesh() + ".obj");
    vertexCount = objFile.vertexCount;
    normalCount = objFile.normalCount;
    uvCount = objFile.uvCount;
    faceCount = objFile.faceCount;
    // The arrays get their full size from the file's counts before read fills them.
    vertices.assign(vertexCount, Vec3(0.0f));
    normals.assign(normalCount, Vec3(0.0f));
    uvs.assign(uvCount, Vec2(0.0f));
    faces.assign(faceCount, ObjFace{});
    objFile.read(vertices, normals, uvs, faces);
    computeBoundingSphere();
}

void GraficObject::finishWithVertexBuffer(DrawContext& context_, ShaderProgram* program_)
{
    program = program_;
    // The qualified name calls this class's finish and not the override, which would call back
    // into here without end if it is built on this helper.
    GraficObject::finish(context_, program_);
    glGenBuffers(1, &vertexBuffer);
    // Needs the faces and the material colour that finish has just read, and must come before the
    // normals and uvs are freed.
    uploadVertexData(vertexBuffer);
    freeUploadedAttributes();
}

int GraficObject::renderCulled()
{
    if (!isInViewFrustum())
        return 0;
    render();
    return 1;
}

Mat4 GraficObject::placementMatrix() const
{
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(orientation) * glm::scale(Mat4(1.0f), size);
}

// Replaces the matrix from orientation, whereas finish turns by the degrees in rotation. Anything
// added by applyTransform or multiplyModelMatrix is lost.
void GraficObject::rebuildModelMatrix() { modelMatrix = placementMatrix(); }

void GraficObject::resetModelMatrix()
{
    modelMatrix = Mat4(1.0f);
}

// Appended on the right, so the new transform acts in the object's own axes, before the placement
// already in the matrix.
void GraficObject::applyTransform(const Vec3& translation, const Vec3& scale, const Quat& rotation_)
{
    modelMatrix = modelMatrix * glm::translate(Mat4(1.0f), translation) * glm::mat4_cast(rotation_) *
                  glm::scale(Mat4(1.0f), scale);
}

void GraficObject::multiplyModelMatrix(const Mat4& m)
{
    modelMatrix = modelMatrix * m;
}

void GraficObject::uploadVertexData(GLuint buffer)
{
    const int32_t n = 3 * faceCount;
    drawCount = n;
    // 12 floats for each of a face's 3 corners. With 2 faces n is 6: 72 floats, the uvs starting
    // at 18, the normals at 30 and the colours at 48.
    std::vector<float> vertexData(static_cast<size_t>(36) * faceCount, 0.0f);
    float* positionBlock = vertexData.data();
    float* uvBlock = positionBlock + 3 * n;
    float* normalBlock = positionBlock + 5 * n;
    float* colorBlock = positionBlock + 8 * n;
    for (int32_t i = 0; i < faceCount; ++i) {
        for (int k = 0; k < 3; ++k) {
            // Corners are not shared between faces; each gets its own vertex j. A face holds
            // position, uv and normal index for each corner in turn, counted from 1, hence the -
            // 1.
            const int32_t j = 3 * i + k;
            // at(): the mesh reader refuses indices outside the arrays; a hand-filled
            // mesh gets an exception instead of a stray read.
            const Vec3& p = vertices.at(faces[i][3 * k] - 1);
            const Vec2& t = uvs.at(faces[i][3 * k + 1] - 1);
            const Vec3& q = normals.at(faces[i][3 * k + 2] - 1);
            std::copy(&p.x, &p.x + 3, positionBlock + 3 * j);
            std::copy(&t.x, &t.x + 2, uvBlock + 2 * j);
            std::copy(&q.x, &q.x + 3, normalBlock + 3 * j);
            // The colour is copied into each vertex, so a later change to the material shows only
            // after another upload.
            std::copy(&material.color.x, &material.color.x + 4, colorBlock + 4 * j);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexData.size() * sizeof(float)), vertexData.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GraficObject::freeUploadedAttributes()
{
    // Swapping with an empty vector gives the memory back, which clear() need not do. A further
    // uploadVertexData would then throw at its at() calls if there are faces.
    std::vector<Vec3>().swap(normals);
    std::vector<Vec2>().swap(uvs);
}

void GraficObject::computeBoundingSphere()
{
    Vec3 low(std::numeric_limits<float>::max());
    Vec3 high(std::numeric_limits<float>::lowest());
    for (const Vec3& p : vertices) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Without positions the centre is 0 and the radius infinite: never culled.
    boundCenter = (low + high) / 2.0f;
    // Half the diagonal of the box, so the sphere holds every vertex without being the tightest
    // one. A box from (0,0,0) to (2,4,4) gives the centre (1,2,2) and the radius 3.
    boundRadius = glm::length(high - boundCenter);
}

Vec3 GraficObject::worldCenter() const
{
    const Vec4 c = modelMatrix * Vec4(boundCenter, 1.0f);
    return Vec3(c) / c.w;
}

// Uses modelMatrix as it stands at the call, so the object must be placed before; later moves do
// not reach the triangles already added.
void GraficObject::addTrianglesTo(btTriangleMesh* mesh) const
{
    auto physicsPoint = [this](const Vec3& p) {
        const Vec4 q = modelMatrix * Vec4(p, 1.0f);
        return physicsFromScene(Vec3(q) / q.w);
    };
    for (const ObjFace& face : faces) {
        // Entries 0, 3 and 6 are the position indices of the three corners; uvs and normals are of
        // no use to the physics.
        const btVector3 a = physicsPoint(vertices.at(face[0] - 1));
        const btVector3 b = physicsPoint(vertices.at(face[3] - 1));
        const btVector3 c = physicsPoint(vertices.at(face[6] - 1));
        mesh->addTriangle(a, b, c, false);  // keep duplicates: no vertex welding
    }
}

bool GraficObject::isInViewFrustum() const
{
    const Camera& camera = *context->camera;
    const float n = camera.near;
    const float f = camera.far;
    // Full height and width of the near plane: a fov of 90 degrees with near 1 gives h = 2, and an
    // aspect of 1.5 then w = 3.
    const float h = 2.0f * std::tan(glm::radians(camera.fov) / 2.0f) * n;
    const float w = camera.aspect * h;
    const Vec4 viewCenter = camera.view * modelMatrix * Vec4(boundCenter, 1.0f);
    const Vec3 c = Vec3(viewCenter) / viewCenter.w;
    // The model's scale is not applied: the radius stays in model units.
    const float r = boundRadius;

    // The camera looks along -z, so -c.z is the distance ahead of it. With near 1 and radius 2, a
    // centre at z = 2 gives -3 and is culled, one at z = 0.5 gives -1.5 and stays.
    if (-c.z - n < -r)
        return false;  // wholly on the camera's side of the near plane
    if (c.z + f < -r)
        return false;  // beyond the far plane
    // Each side plane runs through the camera, and its normal is the edge direction turned by 90
    // degrees. For right and bottom that normal points into the view, so outside is below -r; for
    // left and top it points out, so outside is above r. Sign and comparison must be changed
    // together.
    const Vec3 right = glm::normalize(Vec3(w / 2.0f, 0.0f, -n));
    if (glm::dot(Vec3(right.z, 0.0f, -right.x), c) < -r)
        return false;
    const Vec3 left = glm::normalize(Vec3(-w / 2.0f, 0.0f, -n));
    if (glm::dot(Vec3(left.z, 0.0f, -left.x), c) > r)
        return false;
    const Vec3 top = glm::normalize(Vec3(0.0f, h / 2.0f, -n));
    if (glm::dot(Vec3(0.0f, -top.z, top.y), c) > r)
        return false;
    const Vec3 bottom = glm::normalize(Vec3(0.0f, -h / 2.0f, -n));
    if (glm::dot(Vec3(0.0f, -bottom.z, bottom.y), c) < -r)
        return false;
    // A sphere that merely touches the volume counts as visible, and so may one near an edge that
    // lies outside without being wholly beyond a single plane.
    return true;
}
