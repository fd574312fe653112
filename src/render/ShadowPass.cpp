#include <GL/glew.h>
#include <typeinfo>
#include "drawables/GraficObject.h"
#include "drawables/PhongShaded.h"
#include "game/World.h"
#include "gl/ShaderProgram.h"
#include "gl/ShadowMapTarget.h"
#include "render/FramePasses.h"
#include "render/ShadowMapContent.h"
#include "render/ShadowMapReach.h"
#include "render/TriangleRuns.h"

namespace {

struct SunView {
    const Mat4& view;
    const Mat4& projection;
};

// Read before anything is bound: a sun without matrices throws and leaves no state behind.
SunView sunView(const World& world)
{
    return {world.sunLight->getLightMatrix(), world.sunLight->getLightProjectionMatrix()};
}

// The map can be patched when only placements changed since it was drawn.
bool mapIsReusable(const World& world, const ShadowMapContent& content, const SunView& sun)
{
    return content.valid && content.lightView == sun.view && content.lightProjection == sun.projection &&
           content.offsetFactor == world.polygonOffsetFactor && content.offsetUnits == world.polygonOffsetUnits &&
           content.modelMatrices.size() == world.drawables.size();
}

// The texels whose depth differs between what the map holds and the present
// placements. The HUD pieces move every frame but draw nothing into the map;
// counting them would redraw everything between their screen-space spot near
// the origin and the snail.
TexelRect changedTexels(const World& world, const ShadowMapContent& content, const Mat4& lightViewProjection)
{
    const int width = world.shadowTarget->mapWidth();
    const int height = world.shadowTarget->mapHeight();
    TexelRect changed;
    for (size_t i = 0; i < world.drawables.size(); ++i) {
        const GraficObject& drawable = *world.drawables[i];
        if (!drawable.castsShadow() || drawable.modelMatrix == content.modelMatrices[i])
            continue;
        for (const Mat4* model : {&content.modelMatrices[i], &drawable.modelMatrix})
            changed.include(lightSpaceRect(drawable, *model, lightViewProjection, width, height));
    }
    return changed;
}

// Sets the depth inside the scissor box to the far plane, as glClear would. A
// clear limited by the scissor is drawn by the GL as a quad with a shader of
// its own, which costs a software renderer twice what this quad through the
// depth program costs.
void clearToFarPlane(World& world)
{
    static const GLfloat farPlane[6 * 3] = {
        -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, -1, 1, 1, 1, 1, -1, 1, 1,
    };
    ShaderProgram* program = world.programs[World::Shadowmap].get();
    const GLuint id = program ? program->getProgramId() : 0;
    const GLint vertex = id != 0 ? glGetAttribLocation(id, "vertex") : -1;
    if (vertex < 0) {
        glClear(GL_DEPTH_BUFFER_BIT);
        return;
    }
    glUseProgram(id);
    const Mat4 identity(1.0f);
    for (const char* matrix : {"perspective", "view", "model"})
        glUniformMatrix4fv(glGetUniformLocation(id, matrix), 1, GL_FALSE, glm::value_ptr(identity));
    glDepthFunc(GL_ALWAYS);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(vertex);
    glVertexAttribPointer(vertex, 3, GL_FLOAT, GL_FALSE, 0, farPlane);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisableVertexAttribArray(vertex);
    glDepthFunc(GL_LESS);
    glUseProgram(0);
}

void remember(const World& world, const SunView& sun, const TexelRect& drawn, ShadowMapContent& content)
{
    content.valid = true;
    content.current = drawn;
    content.lightView = sun.view;
    content.lightProjection = sun.projection;
    content.offsetFactor = world.polygonOffsetFactor;
    content.offsetUnits = world.polygonOffsetUnits;
    content.modelMatrices.resize(world.drawables.size());
    for (size_t i = 0; i < world.drawables.size(); ++i)
        content.modelMatrices[i] = world.drawables[i]->modelMatrix;
}

// What is cleared before a region is drawn: the region, or the whole map when
// nothing on it is current.
enum class ClearFirst { region, wholeMap };

// Draws the sun's depth into the map: everywhere, or only inside region
// (cleared first, then every drawable that reaches into it, a large mesh only
// with its runs of triangles that do). The texels current afterwards are
// those that were current (a patch of moved objects) or just the region (a
// new sun).
void drawSunDepth(World& world, const SunView& sun, const TexelRect* region, bool newSun,
                  ClearFirst clear = ClearFirst::region)
{
    ShadowMapTarget& shadow = *world.shadowTarget;
    shadow.bindFramebuffer();
    shadow.bindTexture();
    const GLint filter = world.shadowMapLinear ? GL_LINEAR : GL_NEAREST;
    glActiveTexture(GL_TEXTURE0 + shadow.textureUnit);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);

    if (!region || clear == ClearFirst::wholeMap)
        glClear(GL_DEPTH_BUFFER_BIT);
    if (region) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(region->x0, region->y0, region->x1 - region->x0, region->y1 - region->y0);
        if (clear == ClearFirst::region)
            clearToFarPlane(world);
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(world.polygonOffsetFactor, world.polygonOffsetUnits);

    ShaderProgram* program = world.programs[World::Shadowmap].get();
    const Mat4 lightViewProjection = sun.projection * sun.view;
    std::vector<std::vector<WorldBox>>& runBoxes = world.shadowContent.runBoxes;
    if (runBoxes.size() != world.drawables.size()) {
        runBoxes.clear();
        for (const auto& drawable : world.drawables)
            runBoxes.push_back(triangleRunBoxes(*drawable));
    }
    for (size_t i = 0; i < world.drawables.size(); ++i) {
        GraficObject& drawable = *world.drawables[i];
        const int width = shadow.mapWidth();
        const int height = shadow.mapHeight();
        const TexelRect reach = region ? lightSpaceRect(drawable, drawable.modelMatrix, lightViewProjection, width, height)
                                       : TexelRect{};
        if (region && !region->overlaps(reach))
            continue;
        // A plain scene mesh reaching beyond the region draws only its runs
        // inside it (other kinds draw their depth their own way).
        if (region && !region->contains(reach) && typeid(drawable) == typeid(PhongShaded)) {
            const std::vector<VertexRange> ranges = runsReaching(runBoxes[i], drawable.drawCount, drawable.modelMatrix,
                                                                 lightViewProjection, *region, width, height);
            if (!ranges.empty())
                static_cast<PhongShaded&>(drawable).renderDepth(program, sun.view, sun.projection, ranges);
            continue;
        }
        drawable.renderDepth(program, sun.view, sun.projection);
    }

    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    shadow.unbindTexture();
    shadow.unbindFramebuffer();
    const TexelRect wholeMap{0, 0, shadow.mapWidth(), shadow.mapHeight()};
    const TexelRect current = !region ? wholeMap : newSun ? *region : world.shadowContent.current;
    remember(world, sun, current, world.shadowContent);
}

}  // namespace

void shadowPass(World& world)
{
    drawSunDepth(world, sunView(world), nullptr, true);
}

void updateShadowMap(World& world)
{
    const SunView sun = sunView(world);
    const Mat4 sunViewProjection = sun.projection * sun.view;
    ShadowMapContent& content = world.shadowContent;
    // Only what this frame's pixels can read is worth drawing: a moving sun
    // moves again next frame, and the view may never reach the rest. Not
    // drawing the whole map also takes a tenth of a second off the start.
    const TexelRect read = texelsThisFrameReads(world, sunViewProjection);
    if (!content.valid || !mapIsReusable(world, content, sun)) {
        // With nothing on the map current, clearing all of it is the GL's fast
        // clear, which needs no shader compiled on the first frame.
        drawSunDepth(world, sun, &read, true, content.valid ? ClearFirst::region : ClearFirst::wholeMap);
        return;
    }
    // Found before drawing anything, which remembers the present placements.
    const TexelRect changed = changedTexels(world, content, sunViewProjection);
    if (!changed.empty())
        drawSunDepth(world, sun, &changed, false);
    // The view turned to texels not drawn yet: draw just those.
    if (!content.current.contains(read)) {
        TexelRect grown = content.current;
        grown.include(read);
        for (const TexelRect& part : partsOutside(grown, content.current))
            drawSunDepth(world, sun, &part, false);
        content.current = grown;
    }
}
