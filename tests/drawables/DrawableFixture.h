#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "BulletVehicle/BulletVehicle.h"
#include "Math.h"
#include "drawables/GraficObject.h"
#include "game/World.h"
#include "game/WorldConstruction.h"
#include "gl/MotionBlurTarget.h"
#include "gl/ShaderProgram.h"
#include "gl/ShadowMapTarget.h"
#include "support/CaptureStreams.h"
#include "support/GlContext.h"
#include "support/TempDir.h"
#include "support/TgaFile.h"
#include "support/BuildPaths.h"

// World's inline constructor needs the complete types of everything it owns.
// A world assembled by hand: a camera at (0, 0, 5) looking at the origin with
// y up, a black lamp (light 0) and a black sun (light 1), no ambient light.
struct DrawableTestWorld : World {
    DrawableTestWorld()
    {
        ownedCamera = std::make_unique<Camera>();
        camera = ownedCamera.get();
        camera->near = 0.1f;
        camera->far = 100.0f;
        camera->fov = 60.0f;
        camera->aspect = 4.0f / 3.0f;
        camera->projection = perspectiveDegrees(camera->fov, camera->aspect, camera->near, camera->far);
        lookFrom(Vec3(0.0f, 0.0f, 5.0f), Vec3(0.0f), Vec3(0.0f, 1.0f, 0.0f));
        ownedLights.resize(2);
        ownedLights[0].name = "lamp1";
        ownedLights[1].name = "sun";
        for (Light& light : ownedLights)
            light.color = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
        lightCount = 2;
        findLights(*this);
    }

    void lookFrom(const Vec3& eye, const Vec3& target, const Vec3& up)
    {
        camera->position = eye;
        camera->view = glm::lookAt(eye, target, up);
    }
};

// Files of a small level in a fresh folder that the test works in.
class DrawableTest : public GlContextTest {
protected:
    void setUpWithContext() override
    {
        inDir = std::make_unique<ScopedChdir>(dir.path);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void TearDown() override
    {
        inDir.reset();
        GlContextTest::TearDown();
    }

    // Material lines: colour, Phong attributes and, when given, the diffuse map.
    void writeMaterial(const std::string& name, const Vec4& color, const Vec4& phong, const std::string& map)
    {
        auto four = [](const Vec4& v) {
            return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z) + " " +
                   std::to_string(v.w);
        };
        std::string text = "c " + four(color) + "\r\npa " + four(phong) + "\r\n";
        if (!map.empty())
            text += "td1 " + map + "\r\n";
        dir.write("Materials/" + name + ".material", text);
    }

    void writeTexture(const std::string& file, const TgaLayout& layout, const PixelFunction& pixel)
    {
        dir.write("Textures/" + file, tgaFile(layout, pixel));
    }

    // A rectangle in the plane z, facing +z, uvs 0..1 across it: two triangles.
    static std::string quadObj(float x0, float y0, float x1, float y1, float z)
    {
        auto v = [z](float x, float y) { return "v " + std::to_string(x) + " " + std::to_string(y) + " " +
                                                std::to_string(z) + "\r\n"; };
        return v(x0, y0) + v(x1, y0) + v(x1, y1) + v(x0, y1) +
               "vt 0 0\r\nvt 1 0\r\nvt 1 1\r\nvt 0 1\r\n"
               "vn 0 0 1\r\n"
               "f 1/1/1 2/2/1 3/3/1\r\n"
               "f 1/1/1 3/3/1 4/4/1\r\n";
    }

    void writeMesh(const std::string& name, const std::string& obj) { dir.write("Objects/" + name + ".obj", obj); }

    static std::unique_ptr<ShaderProgram> shippedProgram(const std::string& name)
    {
        CaptureStreams quiet;
        return std::make_unique<ShaderProgram>(std::string(sourceFolder()) + "/Shader/" + name);
    }

    // Finishes a drawable with its console output swallowed.
    template <typename Drawable>
    static void finishQuietly(Drawable& drawable, World& world, ShaderProgram* program)
    {
        CaptureStreams quiet;
        drawable.finish(world, program);
    }

    // The colour of one window pixel, counted from the bottom-left corner.
    static Vec4 pixelAt(int x, int y)
    {
        unsigned char rgba[4] = {};
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return Vec4(rgba[0], rgba[1], rgba[2], rgba[3]) / 255.0f;
    }

    static float brightness(const Vec4& c) { return c.r + c.g + c.b; }

    // After every draw: nothing left bound or enabled, and no GL error.
    static void expectCleanGlState()
    {
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        GLint value = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &value);
        EXPECT_EQ(value, 0) << "program left in use";
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &value);
        EXPECT_EQ(value, 0) << "array buffer left bound";
        GLint attributes = 0;
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
        for (GLint i = 0; i < attributes; ++i) {
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
            EXPECT_EQ(value, GL_FALSE) << "attribute array " << i << " left enabled";
        }
    }

    // The floats of a buffer, read back from GL.
    static std::vector<float> bufferFloats(GLuint buffer)
    {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        GLint bytes = 0;
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
        std::vector<float> floats(bytes / sizeof(float));
        if (bytes > 0)
            glGetBufferSubData(GL_ARRAY_BUFFER, 0, bytes, floats.data());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return floats;
    }

    TempDir dir;
    std::unique_ptr<ScopedChdir> inDir;
    DrawableTestWorld world;
};

inline Rgba white(int, int)
{
    return {255, 255, 255, 255};
}
