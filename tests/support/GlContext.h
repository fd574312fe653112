#pragma once
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <string>

// A hidden 1024 x 768 window with an OpenGL 3.0 context and GLEW loaded, as the
// game makes it. Fails the test loudly when no context can be made: GL tests
// never skip. Derived fixtures prepare their GL state in setUpWithContext,
// which runs only once the context exists.
class GlContextTest : public ::testing::Test {
protected:
    void SetUp() final
    {
        makeContext();
        if (!HasFatalFailure())
            setUpWithContext();
    }

    virtual void setUpWithContext() {}

    void makeContext()
    {
        glfwSetErrorCallback(rememberGlfwError);
        lastGlfwError().clear();
        ASSERT_TRUE(glfwInit()) << "GLFW could not start: " << lastGlfwError();
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        glfwWindowHint(GLFW_STENCIL_BITS, 8);
        window = glfwCreateWindow(1024, 768, "Kriechrennen test", nullptr, nullptr);
        ASSERT_NE(window, nullptr) << "no OpenGL 3.0 context could be made: " << lastGlfwError();
        glfwMakeContextCurrent(window);
        glewExperimental = GL_TRUE;
        ASSERT_EQ(glewInit(), GLEW_OK);
        while (glGetError() != GL_NO_ERROR) {
        }
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glViewport(0, 0, 1024, 768);
        glClearColor(0, 0, 0, 0);
    }

    void TearDown() override
    {
        if (window)
            glfwDestroyWindow(window);
        glfwTerminate();
    }

    GLFWwindow* window = nullptr;

private:
    // GLFW's own words for why it failed, for the failure message.
    static std::string& lastGlfwError()
    {
        static std::string description;
        return description;
    }
    static void rememberGlfwError(int code, const char* description)
    {
        lastGlfwError() = std::to_string(code) + " " + (description ? description : "");
    }
};
