/*
 * Checks the bound framebuffer and prints a readable reason when it is incomplete, looking the
 * status up in a small table.
 */
#include <iostream>
#include "gl/ShadowMapTarget.h"

namespace {

struct StatusText {
    GLenum status;
    const char* text;
};

constexpr StatusText statusTexts[] = {
    {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT, "Incomplete attachment"},
    {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT, "Missing attachment"},
    {GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT, "Incomplete dimensions"},
    {GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT, "Incomplete formats"},
    {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER, "Incomplete draw buffer"},
    {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER, "Incomplete read buffer"},
    {GL_FRAMEBUFFER_UNSUPPORTED, "Framebufferobjects unsupported"},
};

}  // namespace

// An unlisted status gives an empty string, not null, so the result can be streamed directly.
const char* framebufferStatusText(GLenum status)
{
    for (const StatusText& entry : statusTexts)
        if (entry.status == status)
            return entry.text;
    return "";
}

void checkFramebufferComplete()
{
    // The query concerns whatever is bound to GL_FRAMEBUFFER, so callers bind their target and
    // attach its textures first.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return;
    // Not fatal: the game runs on with whatever the driver makes of the target.
    std::cout << "fehler beim erstell des frambuffers/textur: '" << framebufferStatusText(status) << "'"
              << std::endl;
}
