/*
 * Checks the shadow map target and the motion blur target by asking GL what their calls really
 * changed: texture sizes and parameters, viewport, draw buffer, culling and bindings. Both targets
 * keep flags of what is bound; a second bind or unbind in a row prints a line, which the tests
 * capture from stdout. Texture bindings belong to the active texture unit, so the order of bind,
 * unit switch and unbind decides which unit is cleared, and several tests pin that down.
 */
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include "gl/RenderOptions.h"
#include "gl/MotionBlurTarget.h"
#include "gl/ShadowMapTarget.h"
#include "support/CaptureStreams.h"
#include "support/GlContext.h"

namespace {

using RenderTargetTest = GlContextTest;

// For a name GL rejects, the value stays 0 and an error is left for the next glGetError.
GLint integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

GLint textureParameter(GLuint texture, GLenum name)
{
    // The query works on the bound texture, so the earlier binding is saved and put back;
    // otherwise asking would disturb the bindings a test is about to check.
    GLint previous = integer(GL_TEXTURE_BINDING_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    glBindTexture(GL_TEXTURE_2D, previous);
    return value;
}

GLint levelParameter(GLuint texture, GLenum name)
{
    GLint previous = integer(GL_TEXTURE_BINDING_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
    glBindTexture(GL_TEXTURE_2D, previous);
    return value;
}

GLint boundOnUnit(int unit)
{
    // The binding query answers for the active unit, so that unit is switched for a moment and
    // restored.
    GLint active = integer(GL_ACTIVE_TEXTURE);
    glActiveTexture(GL_TEXTURE0 + unit);
    GLint bound = integer(GL_TEXTURE_BINDING_2D);
    glActiveTexture(active);
    return bound;
}

struct MessageCase {
    const char* expected;
    std::function<void()> calls;
};

// The cases run in order on shared targets, and each starts from the state the one before left.
// The whole output must equal one line, so the first call of a pair has to be silent and the
// second has to print.
void expectMessages(const std::vector<MessageCase>& cases)
{
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.expected);
        // A fresh capture for each case keeps the lines of earlier cases out of the comparison.
        CaptureStreams capture;
        c.calls();
        EXPECT_EQ(capture.stdoutText(), std::string(c.expected) + "\n");
        EXPECT_EQ(glGetError(), GL_NO_ERROR);
    }
}

}  // namespace

TEST_F(RenderTargetTest, ShadowMapIsAWorldSizedDepthTextureTimesItsScale)
{
    CaptureStreams capture;
    auto target = std::make_unique<ShadowMapTarget>(8.0f);
    EXPECT_EQ(capture.stdoutText(), "") << "the target must be complete";
    EXPECT_FALSE(target->framebufferBound);
    EXPECT_FALSE(target->textureBound);
    // The base size is 1024 x 768, so a scale of 8 gives 8192 x 6144.
    EXPECT_EQ(levelParameter(target->texture, GL_TEXTURE_WIDTH), 8192);
    EXPECT_EQ(levelParameter(target->texture, GL_TEXTURE_HEIGHT), 6144);
    EXPECT_EQ(levelParameter(target->texture, GL_TEXTURE_INTERNAL_FORMAT), GL_DEPTH_COMPONENT32);

    // The window's viewport comes back after the pass, whatever its size.
    glViewport(0, 0, 1280, 1000);
    // The viewport set above differs from 1024 x 768, so putting back a fixed window size would
    // not pass.
    target->bindFramebuffer();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 8192);
    EXPECT_EQ(viewport[3], 6144);
    // The target has depth only, so no colour buffer may be written.
    EXPECT_EQ(integer(GL_DRAW_BUFFER), GL_NONE);
    // With culling off, faces turned away from the light also leave their depth in the map.
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(target->framebuffer));
    target->unbindFramebuffer();
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1280);
    EXPECT_EQ(viewport[3], 1000);
    EXPECT_EQ(integer(GL_DRAW_BUFFER), GL_BACK);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(RenderTargetTest, ShadowMapComparesDepthAndIsLitOutsideTheMap)
{
    ShadowMapTarget target(1.0f);
    const std::pair<GLenum, GLint> parameters[] = {
        {GL_DEPTH_TEXTURE_MODE, GL_INTENSITY},
        {GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER},
        {GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER},
        {GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE},
        {GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL},
        {GL_TEXTURE_MIN_FILTER, GL_LINEAR},
        {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
    };
    // A failing parameter is printed in hexadecimal, the way the GL headers list the constants.
    for (auto [name, value] : parameters)
        EXPECT_EQ(textureParameter(target.texture, name), value) << std::hex << name;
    GLfloat border[4] = {};
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glBindTexture(GL_TEXTURE_2D, 0);
    // 1.0 is the greatest depth. With the LEQUAL comparison a lookup outside the map therefore
    // passes, and the place counts as lit.
    for (GLfloat component : border)
        EXPECT_EQ(component, 1.0f);
    EXPECT_EQ(levelParameter(target.texture, GL_TEXTURE_WIDTH), 1024);
}

TEST_F(RenderTargetTest, ShadowMapTextureFollowsTheQualitySwitchAtBind)
{
    ShadowMapTarget target(1.0f);
    // A new target already filters linearly, so nearest comes first; the second round then shows
    // that the same texture is switched back.
    for (bool nearest : {true, false}) {
        RenderOptions options;
        options.textureQualityNearest = nearest;
        // Starts from another unit, so that the check for unit 2 proves the bind itself selected
        // it.
        glActiveTexture(GL_TEXTURE0);
        target.bindTexture(options);
        EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
        EXPECT_EQ(boundOnUnit(2), static_cast<GLint>(target.texture));
        GLint expected = nearest ? GL_NEAREST : GL_LINEAR;
        EXPECT_EQ(textureParameter(target.texture, GL_TEXTURE_MIN_FILTER), expected);
        EXPECT_EQ(textureParameter(target.texture, GL_TEXTURE_MAG_FILTER), expected);
        target.unbindTexture();
        EXPECT_EQ(boundOnUnit(2), 0);
    }
}

TEST_F(RenderTargetTest, ShadowMapUnbindActsOnTheActiveUnit)
{
    ShadowMapTarget target(1.0f);
    GLuint objectTexture = 0;
    glGenTextures(1, &objectTexture);
    target.bindTexture();
    glActiveTexture(GL_TEXTURE1);  // as a textured object's draw leaves it
    glBindTexture(GL_TEXTURE_2D, objectTexture);
    // Unit 1 is active here, so this clears the object's texture while the shadow map stays on
    // unit 2, although the flag now says unbound.
    target.unbindTexture();
    EXPECT_FALSE(target.textureBound);
    EXPECT_EQ(boundOnUnit(1), 0);
    EXPECT_EQ(boundOnUnit(2), static_cast<GLint>(target.texture));
    // Empties unit 2 by hand, since the unbind above went to unit 1.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &objectTexture);
}

TEST_F(RenderTargetTest, UnbalancedTargetCallsPrintTheirLineOnce)
{
    ShadowMapTarget shadow(1.0f);
    MotionBlurTarget blur;
    // The order matters: a bind pair leaves its object bound once, so the first unbind of the
    // following pair is matched and only the second one prints. Shuffled cases would give other
    // output.
    expectMessages({
        {"Bind: Shadowmap FBO schon gebunden.", [&] { shadow.bindFramebuffer(); shadow.bindFramebuffer(); }},
        {"Unbind: Shadowmap FBO nicht gebunden.", [&] { shadow.unbindFramebuffer(); shadow.unbindFramebuffer(); }},
        {"Bind: Shadowmap Texture schon gebunden.", [&] { shadow.bindTexture(); shadow.bindTexture(); }},
        {"Unbind: Shadowmap Texture nicht gebunden.", [&] { shadow.unbindTexture(); shadow.unbindTexture(); }},
        {"Bind: MotionBlur FBO schon gebunden.", [&] { blur.bindFramebuffer(); blur.bindFramebuffer(); }},
        {"Unbind: MotionBlur FBO nicht gebunden.", [&] { blur.unbindFramebuffer(); blur.unbindFramebuffer(); }},
        {"Bind: MotionBlur Texture schon gebunden.", [&] { blur.bindColorTexture(); blur.bindColorTexture(); }},
        {"Unbind: MotionBlur Texture nicht gebunden.",
         [&] { blur.unbindColorTexture(); blur.unbindColorTexture(); }},
        {"Bind: MotionBlur Depth schon gebunden.", [&] { blur.bindDepthTexture(); blur.bindDepthTexture(); }},
        {"Unbind: MotionBlur Depth nicht gebunden.", [&] { blur.unbindDepthTexture(); blur.unbindDepthTexture(); }},
    });
    // A repeated bind keeps what the first one bound.
    shadow.bindFramebuffer();
    shadow.bindFramebuffer();
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(shadow.framebuffer));
    {
        CaptureStreams quiet;
        shadow.unbindFramebuffer();
    }
    blur.bindFramebuffer();
    {
        // Swallows the line the repeated bind prints.
        CaptureStreams quiet;
        blur.bindFramebuffer();
    }
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(blur.framebuffer));
    blur.unbindFramebuffer();
}

TEST_F(RenderTargetTest, MotionBlurHasWindowSizedColourAndDepth)
{
    CaptureStreams capture;
    MotionBlurTarget target;
    EXPECT_EQ(capture.stdoutText(), "") << "the target must be complete";
    // Building the target binds its framebuffer to set it up; the window's must be bound again
    // afterwards, or later drawing would miss the window.
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING), 0);
    EXPECT_FALSE(target.framebufferBound || target.colorBound || target.depthBound);

    struct Expected {
        GLuint texture;
        GLint internalFormat;
        GLint wrap;
    };
    // The blur pass mirrors its taps at the edges itself.
    for (const Expected& e : {Expected{target.colorTexture, GL_RGBA8, GL_CLAMP_TO_EDGE},
                              Expected{target.depthTexture, GL_DEPTH_COMPONENT32, GL_CLAMP_TO_EDGE}}) {
        SCOPED_TRACE(e.internalFormat);
        EXPECT_EQ(levelParameter(e.texture, GL_TEXTURE_WIDTH), 1024);
        EXPECT_EQ(levelParameter(e.texture, GL_TEXTURE_HEIGHT), 768);
        EXPECT_EQ(levelParameter(e.texture, GL_TEXTURE_INTERNAL_FORMAT), e.internalFormat);
        EXPECT_EQ(textureParameter(e.texture, GL_TEXTURE_WRAP_S), e.wrap);
        EXPECT_EQ(textureParameter(e.texture, GL_TEXTURE_WRAP_T), e.wrap);
        EXPECT_EQ(textureParameter(e.texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(textureParameter(e.texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    }
    // Unlike the shadow map, this texture has to return the depth itself, which the blur needs to
    // work out where a pixel was in the last frame.
    EXPECT_EQ(textureParameter(target.depthTexture, GL_TEXTURE_COMPARE_MODE), GL_NONE);

    target.bindFramebuffer();
    GLint attached = 0;
    // The query answers for the bound framebuffer, so it has to stand between bind and unbind. The
    // window's framebuffer has no such attachment points.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
    EXPECT_EQ(attached, static_cast<GLint>(target.colorTexture));
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
    EXPECT_EQ(attached, static_cast<GLint>(target.depthTexture));
    target.unbindFramebuffer();
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(RenderTargetTest, MotionBlurUnbindsActOnTheLastSelectedUnit)
{
    MotionBlurTarget target;
    target.bindColorTexture();
    target.bindDepthTexture();
    EXPECT_EQ(boundOnUnit(0), static_cast<GLint>(target.colorTexture));
    EXPECT_EQ(boundOnUnit(2), static_cast<GLint>(target.depthTexture));
    // Binding the depth last left unit 2 active, so this clears the depth texture's unit and the
    // next call clears it once more. The colour texture stays on unit 0 even though both flags are
    // false.
    target.unbindColorTexture();
    target.unbindDepthTexture();
    EXPECT_FALSE(target.colorBound);
    EXPECT_FALSE(target.depthBound);
    EXPECT_EQ(boundOnUnit(0), static_cast<GLint>(target.colorTexture));
    EXPECT_EQ(boundOnUnit(2), 0);
}

TEST_F(RenderTargetTest, TargetsDeleteTheirGlObjects)
{
    auto shadow = std::make_unique<ShadowMapTarget>(1.0f);
    auto blur = std::make_unique<MotionBlurTarget>();
    // The names are copied out first, because the objects holding them are gone when GL is asked
    // about them.
    const GLuint textures[] = {shadow->texture, blur->colorTexture, blur->depthTexture};
    const GLuint framebuffers[] = {shadow->framebuffer, blur->framebuffer};
    shadow.reset();
    blur.reset();
    for (GLuint texture : textures)
        EXPECT_FALSE(glIsTexture(texture));
    for (GLuint framebuffer : framebuffers)
        EXPECT_FALSE(glIsFramebuffer(framebuffer));
}

TEST_F(RenderTargetTest, IncompleteFramebufferIsReportedByName)
{
    // The last row stands for a status without a text of its own, which gives an empty string.
    const std::pair<GLenum, const char*> texts[] = {
        {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT, "Incomplete attachment"},
        {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT, "Missing attachment"},
        {GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT, "Incomplete dimensions"},
        {GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT, "Incomplete formats"},
        {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER, "Incomplete draw buffer"},
        {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER, "Incomplete read buffer"},
        {GL_FRAMEBUFFER_UNSUPPORTED, "Framebufferobjects unsupported"},
        {GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE, ""},
    };
    for (auto [status, text] : texts)
        EXPECT_STREQ(framebufferStatusText(status), text);

    GLuint empty = 0;
    glGenFramebuffers(1, &empty);
    // Generating only reserves the name; the first bind creates the framebuffer. With nothing
    // attached it is incomplete for a missing attachment.
    glBindFramebuffer(GL_FRAMEBUFFER, empty);
    CaptureStreams capture;
    // Takes no argument and judges whatever framebuffer is bound, so it must run before the
    // window's is bound again.
    checkFramebufferComplete();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &empty);
    EXPECT_EQ(capture.stdoutText(), "fehler beim erstell des frambuffers/textur: 'Missing attachment'\n");
}
