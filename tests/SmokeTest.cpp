/*
 * Checks that the fixture's OpenGL context reports major version 3 or higher.
 */
#include <gtest/gtest.h>
#include "support/GlContext.h"

TEST_F(GlContextTest, OpensAnOpenGl30Context)
{
    int major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    EXPECT_GE(major, 3);
}
