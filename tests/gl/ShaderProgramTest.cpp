/*
 * Checks how a ShaderProgram is built from a base path plus ".vert" and ".frag", what it prints
 * when that fails, and how readWholeFile and reportGlError behave. The program tests write their
 * sources to a temporary folder, start capturing the console and only then construct the program,
 * because the constructor itself reads, compiles, links and prints. Messages about files are
 * expected on stderr, compile and link failures on stdout. The GL error tests raise errors on the
 * live context and empty its error state again before they end.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "gl/ShaderProgram.h"
#include "support/CaptureStreams.h"
#include "support/GlContext.h"
#include "support/TempDir.h"

namespace {

const char* const plainVertex =
    "#version 130\n"
    "in vec3 vertex;\n"
    "void main() { gl_Position = vec4(vertex, 1.0); }\n";
const char* const plainFragment =
    "#version 130\n"
    "void main() { gl_FragColor = vec4(1.0); }\n";

class ShaderProgramTest : public GlContextTest {
protected:
    // Writes the pair that exists and returns the base path.
    std::string writePair(const char* vertex, const char* fragment)
    {
        // A null pointer leaves the file out, while "" still writes an empty file; the two cases
        // are expected to fail differently.
        if (vertex)
            dir.write("s.vert", vertex);
        if (fragment)
            dir.write("s.frag", fragment);
        return (dir.path / "s").string();
    }

    TempDir dir;
};

// Splits at '\n' and drops the line ends: "a\nb\n" and "a\nb" both give "a" and "b". Blank lines
// in between are kept as empty strings, and empty text gives an empty vector.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::string::size_type start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        result.push_back(text.substr(start, end - start));
        // After a last line without '\n' this is text.size() + 1, which ends the loop as well.
        start = end + 1;
    }
    return result;
}

}  // namespace

TEST_F(ShaderProgramTest, BuildsAProgramFromAGoodPairQuietly)
{
    std::string base = writePair(plainVertex, plainFragment);
    CaptureStreams capture;
    ShaderProgram program(base);
    EXPECT_TRUE(program.isLoaded());
    EXPECT_NE(program.getProgramId(), 0u);
    EXPECT_EQ(program.vertexSource, plainVertex);
    EXPECT_EQ(program.fragmentSource, plainFragment);
    EXPECT_EQ(capture.stdoutText(), "");
    EXPECT_EQ(capture.stderrText(), "");
    GLint linked = GL_FALSE;
    // Asks GL itself for the link result, so the test does not rest on isLoaded() alone.
    glGetProgramiv(program.getProgramId(), GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
}

TEST_F(ShaderProgramTest, MissingVertexFilePrintsOneLineAndCreatesNothing)
{
    std::string base = writePair(nullptr, plainFragment);
    CaptureStreams capture;
    {
        // The inner scope destroys the program before the checks below, so the final glGetError
        // also covers the destructor with all handles at 0.
        ShaderProgram program(base);
        EXPECT_FALSE(program.isLoaded());
        EXPECT_EQ(program.getProgramId(), 0u);
        EXPECT_EQ(program.vertexShader, 0u);
        EXPECT_EQ(program.fragmentShader, 0u);
        // s.frag exists here, yet its text must not turn up: a missing vertex file ends the build
        // first.
        EXPECT_EQ(program.fragmentSource, "");
    }
    EXPECT_EQ(capture.stderrText(), "Vertex shader file " + base + ".vert does not exist.\n");
    EXPECT_EQ(capture.stdoutText(), "");
    EXPECT_EQ(glGetError(), GL_NO_ERROR) << "destroying an empty program must be harmless";
}

// Unlike a missing vertex file, a missing fragment file does not stop the build early. Both shader
// objects get created, and the failure shows up at compile and again at link.
TEST_F(ShaderProgramTest, MissingFragmentFileFailsAtCompileAndLink)
{
    std::string base = writePair(plainVertex, nullptr);
    CaptureStreams capture;
    ShaderProgram program(base);
    EXPECT_FALSE(program.isLoaded());
    EXPECT_EQ(program.getProgramId(), 0u);
    EXPECT_NE(program.vertexShader, 0u);
    EXPECT_NE(program.fragmentShader, 0u);
    EXPECT_EQ(capture.stderrText(), "Fragment shader file " + base + ".frag does not exist.\n");
    std::vector<std::string> out = lines(capture.stdoutText());
    // Must be fatal, as front() on an empty vector is undefined.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), "Shader compilation failed.");
    // The driver's log stands between the two framing lines and its length varies, so the link
    // line is searched for rather than expected at a fixed index.
    auto linkLine = std::find(out.begin(), out.end(), "Shader linking failed.");
    EXPECT_NE(linkLine, out.end());
}

TEST_F(ShaderProgramTest, BrokenSourcesReportTheirStageAndTheDriverLog)
{
    struct Case {
        const char* what;
        const char* vertex;
        const char* fragment;
        // Tells only whether the compile line is expected; the link line is expected in every
        // case.
        bool compileFails;
    };
    const Case cases[] = {
        {"empty vertex file", "", plainFragment, true},
        {"syntax error", "#version 130\nvoid main() { gl_Position = ; }\n", plainFragment, true},
        // Compiles per stage, but the fragment stage has no entry point.
        {"no main", plainVertex, "#version 130\nvoid notMain() { gl_FragColor = vec4(1.0); }\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir caseDir;
        caseDir.write("s.vert", c.vertex);
        caseDir.write("s.frag", c.fragment);
        // A capture per case keeps the output of one case out of the checks of the next.
        CaptureStreams capture;
        ShaderProgram program((caseDir.path / "s").string());
        EXPECT_FALSE(program.isLoaded());
        EXPECT_EQ(program.getProgramId(), 0u);
        EXPECT_EQ(capture.stderrText(), "") << "file messages are for missing files only";
        std::vector<std::string> out = lines(capture.stdoutText());
        ASSERT_GE(out.size(), 2u) << "a framing line and the driver's log";
        bool compileFailed = std::find(out.begin(), out.end(), "Shader compilation failed.") != out.end();
        EXPECT_EQ(compileFailed, c.compileFails);
        EXPECT_NE(std::find(out.begin(), out.end(), "Shader linking failed."), out.end());
    }
}

TEST_F(ShaderProgramTest, CutsAnOverlongLogToTheBuffer)
{
    // Thousands of undeclared names give a log far longer than the buffer.
    std::string vertex = "#version 130\nvoid main() {\n";
    for (int i = 0; i < 2000; ++i)
        vertex += "  undeclared_name_number_" + std::to_string(i) + " = 1.0;\n";
    vertex += "  gl_Position = vec4(0.0);\n}\n";
    std::string base = writePair(vertex.c_str(), plainFragment);
    CaptureStreams capture;
    ShaderProgram program(base);

    // GL counts the terminating null in this length. Above 8096 means at least 8096 characters of
    // text, one more than an 8096-byte buffer can hold beside its null.
    GLint fullLength = 0;
    glGetShaderiv(program.vertexShader, GL_INFO_LOG_LENGTH, &fullLength);
    ASSERT_GT(fullLength, 8096) << "the fixture must overflow the buffer";
    std::string out = capture.stdoutText();
    const std::string framing = "Shader compilation failed.\n";
    // The log is cut out by position below, which only works if the output starts with exactly
    // this line.
    ASSERT_EQ(out.compare(0, framing.size(), framing), 0);
    auto logEnd = out.find("Shader linking failed.", framing.size());
    ASSERT_NE(logEnd, std::string::npos);
    std::string printed = out.substr(framing.size(), logEnd - framing.size());
    // 8095 characters of log and the line end; the fragment stage compiled cleanly.
    EXPECT_EQ(printed.size(), 8096u);
}

// An empty file, a missing file and a folder all give "", so a caller cannot tell them apart by
// the result.
TEST(ReadWholeFile, ReturnsEveryByteOrNothing)
{
    TempDir dir;
    std::string text = "line one\nno newline at the end";
    std::string path = dir.write("f.txt", text);
    EXPECT_EQ(readWholeFile(path), text);
    EXPECT_EQ(readWholeFile(dir.write("empty.txt", "")), "");
    EXPECT_EQ(readWholeFile((dir.path / "missing.txt").string()), "");
    // Some systems let a folder be opened like a file and fail only at the read, so this is a
    // different path from the missing file.
    std::filesystem::create_directories(dir.path / "folder.vert");
    EXPECT_EQ(readWholeFile((dir.path / "folder.vert").string()), "");
}

TEST_F(GlContextTest, ReportGlErrorNamesEachCode)
{
    struct Case {
        const char* text;
        std::function<void()> raise;
    };
    GLuint incomplete = 0;
    // Each entry provokes one GL error on purpose: an enum that is no capability, a negative
    // count, glEnd without glBegin, and so on. The last entry raises nothing and expects silence.
    const Case cases[] = {
        {"GL: enum argument out of range.\n", [] { glEnable(0xFFFF); }},
        {"GL: Numeric argument out of range.\n", [] { glGenTextures(-1, nullptr); }},
        {"GL: Operation illegal in current state.\n", [] { glEnd(); }},
        {"GL: Framebuffer object is not complete.\n",
         [&] {
             // A framebuffer without attachments is incomplete, so the clear raises the error.
             // Binding 0 afterwards gives the later cases the default framebuffer back, and the
             // capture by reference lets the end of the test delete the name.
             glGenFramebuffers(1, &incomplete);
             glBindFramebuffer(GL_FRAMEBUFFER, incomplete);
             glClear(GL_COLOR_BUFFER_BIT);
             glBindFramebuffer(GL_FRAMEBUFFER, 0);
         }},
        {"GL: Unknown error.\n", [] { glPopMatrix(); }},  // stack underflow
        {"", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The error stays pending in GL until it is read, so it can be raised before the capture
        // starts.
        c.raise();
        CaptureStreams capture;
        reportGlError();
        EXPECT_EQ(capture.stderrText(), c.text);
        EXPECT_EQ(capture.stdoutText(), "");
        // An error left over here would be reported by the next case in place of its own.
        EXPECT_EQ(glGetError(), GL_NO_ERROR);
    }
    glDeleteFramebuffers(1, &incomplete);
}

TEST_F(GlContextTest, ReportGlErrorReadsOneCodePerCall)
{
    glEnable(0xFFFF);
    glGenTextures(-1, nullptr);
    CaptureStreams capture;
    reportGlError();
    // Mesa keeps only the first error; whatever is left comes with the next call.
    EXPECT_EQ(capture.stderrText(), "GL: enum argument out of range.\n");
    // GL may hold more than one error flag. Each call returns and clears one, so this drains the
    // rest before another test uses the context.
    while (glGetError() != GL_NO_ERROR) {
    }
}
