/*
 * Builds each shader pair of a table from the Shader folder and checks that this prints nothing,
 * leaves empty driver logs and yields the expected uniforms and attributes. The table holds the
 * names and GL types; the test walks it and looks each name up among the variables the linker
 * kept. Names are compared exactly, so renaming or retyping a listed shader variable needs the
 * same change in the table.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "gl/ShaderProgram.h"
#include "support/CaptureStreams.h"
#include "support/GlContext.h"
#include "support/BuildPaths.h"

namespace {

// One expected uniform or attribute. mayBeUnused excuses only its absence; if the variable is
// active, its type still has to match.
struct Input {
    const char* name;
    GLenum type;
    bool mayBeUnused;  // declared for the drawing code, but this shader needs no value from it
};

// A base path without extension and what its program must offer. Empty lists, as for drawDepth and
// drawColor, skip the input checks, but the pair must still build quietly.
struct ShippedPair {
    const char* base;
    // Only listed names are checked; an active uniform that is not listed here goes unnoticed.
    std::vector<Input> uniforms;
    std::vector<Input> attributes;
};

const std::vector<ShippedPair>& shippedPairs()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The hud's phong_attrib is the one entry that may be missing.
    static const std::vector<ShippedPair> pairs = {
        {"phong",
         {{"perspective", GL_FLOAT_MAT4, false}, {"view", GL_FLOAT_MAT4, false},
          {"model", GL_FLOAT_MAT4, false}, {"shadowMapTextureMatrix", GL_FLOAT_MAT4, false},
          {"point_light_position", GL_FLOAT_VEC3, false}, {"direct_light_position", GL_FLOAT_VEC3, false},
          {"point_light_color", GL_FLOAT_VEC4, false}, {"direct_light_color", GL_FLOAT_VEC4, false},
          {"ambient_light_color", GL_FLOAT_VEC4, false}, {"phong_attrib", GL_FLOAT_VEC4, false},
          {"texture_diff1", GL_SAMPLER_2D, false}, {"shadowMap", GL_SAMPLER_2D_SHADOW, false}},
         {{"vertex", GL_FLOAT_VEC3, false}, {"normal", GL_FLOAT_VEC3, false},
          {"uvs", GL_FLOAT_VEC2, false}, {"color", GL_FLOAT_VEC4, false}}},
        {"skybox",
         {{"perspective", GL_FLOAT_MAT4, false}, {"view", GL_FLOAT_MAT4, false},
          {"light", GL_FLOAT_VEC4, false}, {"texture_diff1", GL_SAMPLER_2D, false}},
         {{"vertex", GL_FLOAT_VEC3, false}, {"uvs", GL_FLOAT_VEC2, false}}},
        {"hud",
         {{"model", GL_FLOAT_MAT4, false}, {"screenLayout", GL_FLOAT_MAT4, false}, {"aspect_ratio", GL_FLOAT, false},
          {"phong_attrib", GL_FLOAT_VEC4, true}, {"texture_diff1", GL_SAMPLER_2D, false}},
         {{"vertex", GL_FLOAT_VEC3, false}, {"uvs", GL_FLOAT_VEC2, false}, {"color", GL_FLOAT_VEC4, false}}},
        {"wireframe",
         {{"perspective", GL_FLOAT_MAT4, false}, {"view", GL_FLOAT_MAT4, false}},
         {{"vertex", GL_FLOAT_VEC3, false}, {"color", GL_FLOAT_VEC3, false}}},
        {"shadowmap",
         {{"perspective", GL_FLOAT_MAT4, false}, {"view", GL_FLOAT_MAT4, false}, {"model", GL_FLOAT_MAT4, false}},
         {{"vertex", GL_FLOAT_VEC3, false}}},
        {"motionBlur",
         {{"inverseViewProj", GL_FLOAT_MAT4, false}, {"previousViewProj", GL_FLOAT_MAT4, false},
          {"timeDiff", GL_FLOAT_VEC2, false}, {"samples", GL_INT, false},
          {"depthTexture", GL_SAMPLER_2D, false}, {"colorTexture", GL_SAMPLER_2D, false}},
         {{"vertex", GL_FLOAT_VEC3, false}, {"uvs", GL_FLOAT_VEC2, false}}},
        {"drawDepth", {}, {}},
        {"drawColor", {}, {}},
    };
    return pairs;
}

std::string shaderLog(GLuint shader)
{
    // Filled with zeros, so the result is a valid empty string even if GL writes nothing. GL cuts
    // a longer log to fit and terminates it.
    std::vector<char> log(8096, '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

// Linker messages belong to the program object and do not appear in the logs of its shaders.
std::string programLog(GLuint program)
{
    std::vector<char> log(8096, '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

// Type of an active uniform or attribute by name; 0 when the linker dropped it.
GLenum activeType(GLuint program, const std::string& wanted, bool attribute)
{
    GLint count = 0;
    glGetProgramiv(program, attribute ? GL_ACTIVE_ATTRIBUTES : GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        // GL reports an array uniform as "name[0]", so a table entry for an array would have to be
        // spelled that way.
        char name[256] = {};
        GLint size = 0;
        GLenum type = 0;
        if (attribute)
            glGetActiveAttrib(program, i, sizeof name, nullptr, &size, &type, name);
        else
            glGetActiveUniform(program, i, sizeof name, nullptr, &size, &type, name);
        if (wanted == name)
            return type;
    }
    // No GL type has the value 0, so it cannot be confused with a variable that was found.
    return 0;
}

void expectInputs(GLuint program, const std::vector<Input>& inputs, bool attribute)
{
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        GLenum type = activeType(program, input.name, attribute);
        // With the flag set, a dropped variable is skipped. Without it, the 0 goes on to the
        // comparison below and fails there, so absence and a wrong type share one message.
        if (type == 0 && input.mayBeUnused)
            continue;
        EXPECT_EQ(type, input.type) << "missing or of the wrong type";
    }
}

}  // namespace

TEST_F(GlContextTest, EveryShippedShaderPairBuildsWithoutAWarning)
{
    for (const ShippedPair& pair : shippedPairs()) {
        SCOPED_TRACE(pair.base);
        CaptureStreams capture;
        ShaderProgram program(std::string(sourceFolder()) + "/Shader/" + pair.base);
        // Fatal, because the queries below need a linked program. The first pair that fails
        // therefore ends the test, and later pairs are not tried.
        ASSERT_TRUE(program.isLoaded());
        EXPECT_EQ(capture.stdoutText(), "");
        EXPECT_EQ(capture.stderrText(), "");
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: 0 if the source begins with this line, npos otherwise.
        EXPECT_EQ(program.vertexSource.rfind("#version 130\n", 0), 0u);
        EXPECT_EQ(program.fragmentSource.rfind("#version 130\n", 0), 0u);
        // A driver may write warnings to the log of a shader that compiled, so an empty log asks
        // for more than isLoaded() does.
        EXPECT_EQ(shaderLog(program.vertexShader), "");
        EXPECT_EQ(shaderLog(program.fragmentShader), "");
        EXPECT_EQ(programLog(program.getProgramId()), "");
        expectInputs(program.getProgramId(), pair.uniforms, false);
        expectInputs(program.getProgramId(), pair.attributes, true);
    }
}
