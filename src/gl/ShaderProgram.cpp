#include "gl/ShaderProgram.h"
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

// Room for a driver's info log; longer logs are cut.
constexpr GLsizei logCapacity = 8096;

struct GlErrorText {
    GLenum code;
    const char* text;
};

constexpr GlErrorText glErrorTexts[] = {
    {GL_INVALID_ENUM, "GL: enum argument out of range."},
    {GL_INVALID_VALUE, "GL: Numeric argument out of range."},
    {GL_INVALID_OPERATION, "GL: Operation illegal in current state."},
    {GL_OUT_OF_MEMORY, "GL: Not enough memory left to execute command."},
    {GL_INVALID_FRAMEBUFFER_OPERATION, "GL: Framebuffer object is not complete."},
};

bool canOpen(const std::string& path)
{
    std::ifstream file(path);
    return file.is_open();
}

void printLog(const std::vector<char>& log, GLsizei length)
{
    if (length > 0)
        std::cout << log.data() << std::endl;
}

}  // namespace

std::string readWholeFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    // A folder opens but cannot be read; streaming it in reports that as a failed
    // extraction instead of throwing.
    if (!(text << file.rdbuf()))
        return {};
    return text.str();
}

void reportGlError()
{
    GLenum code = glGetError();
    if (code == GL_NO_ERROR)
        return;
    for (const GlErrorText& entry : glErrorTexts) {
        if (entry.code == code) {
            std::cerr << entry.text << std::endl;
            return;
        }
    }
    std::cerr << "GL: Unknown error." << std::endl;
}

ShaderProgram::ShaderProgram(const std::string& base)
{
    const std::string vertexPath = base + ".vert";
    const std::string fragmentPath = base + ".frag";
    if (!canOpen(vertexPath)) {
        std::cerr << "Vertex shader file " << vertexPath << " does not exist." << std::endl;
        return;
    }
    vertexSource = readWholeFile(vertexPath);

    // A missing fragment stage is not fatal here: the empty source then fails
    // to compile and link, and those messages say so.
    if (canOpen(fragmentPath))
        fragmentSource = readWholeFile(fragmentPath);
    else
        std::cerr << "Fragment shader file " << fragmentPath << " does not exist." << std::endl;

    vertexShader = compileShader(GL_VERTEX_SHADER, vertexSource);
    if (vertexShader == 0)
        return;
    reportGlError();

    fragmentShader = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (fragmentShader == 0)
        return;
    reportGlError();

    linkProgram();
    if (programId == 0)
        return;
    loaded = true;
    reportGlError();
}

ShaderProgram::~ShaderProgram()
{
    // Zero names are passed on (GL ignores them); the check only keeps a
    // program that never reached GL destructible before GLEW is loaded.
    if (glDeleteProgram == nullptr || glDeleteShader == nullptr)
        return;
    glDeleteProgram(programId);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
}

GLuint ShaderProgram::compileShader(GLenum type, const std::string& source)
{
    GLuint shader = glCreateShader(type);
    if (shader == 0) {
        std::cerr << "Could not create shader object." << std::endl;
        return 0;
    }
    // Explicit length: the source needs no terminator.
    const GLchar* text = source.data();
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);

    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        std::cout << "Shader compilation failed." << std::endl;
        std::vector<char> log(logCapacity);
        log[0] = '\0';
        GLsizei logLength = 0;
        glGetShaderInfoLog(shader, logCapacity, &logLength, log.data());
        printLog(log, logLength);
    }
    reportGlError();
    // Returned even after a failed compile: the link step reports it again.
    return shader;
}

void ShaderProgram::linkProgram()
{
    programId = glCreateProgram();
    glAttachShader(programId, vertexShader);
    glAttachShader(programId, fragmentShader);
    glLinkProgram(programId);

    GLint status = GL_FALSE;
    glGetProgramiv(programId, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        std::cout << "Shader linking failed." << std::endl;
        std::vector<char> log(logCapacity);
        log[0] = '\0';
        GLsizei logLength = 0;
        glGetProgramInfoLog(programId, logCapacity, &logLength, log.data());
        printLog(log, logLength);
        glDeleteProgram(programId);
        programId = 0;
    }
    reportGlError();
}
