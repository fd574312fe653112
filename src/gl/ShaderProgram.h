#pragma once
#include <GL/glew.h>
#include <string>

// Every character of a text file; empty when it cannot be opened.
std::string readWholeFile(const std::string& path);
// Reads one GL error code and prints its line on standard error.
void reportGlError();

// A linked GLSL program from base + ".vert" and base + ".frag". Never throws:
// a failed build prints why and leaves programId 0, which draws nothing.
class ShaderProgram {
public:
    explicit ShaderProgram(const std::string& base);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool isLoaded() const { return loaded; }
    GLuint getProgramId() const { return programId; }

    bool loaded = false;
    std::string vertexSource;
    std::string fragmentSource;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLuint programId = 0;

private:
    GLuint compileShader(GLenum type, const std::string& source);
    void linkProgram();
};
