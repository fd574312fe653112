#include <GL/glew.h>
#include <typeinfo>
#include <vector>
#include "drawables/GraficObject.h"
#include "drawables/PhongShaded.h"
#include "render/RenderScene.h"
#include "gl/ShaderProgram.h"
#include "gl/ShadowMapTarget.h"
#include "render/FlatCover.h"
#include "render/FramePasses.h"
#include "render/ShadowMapContent.h"
#include "render/ShadowMapReach.h"
#include "render/TriangleRuns.h"

namespace {

// Bands a moving sun's redraw is cut into. More follow a slanted outline
// closer but draw the meshes crossing them once per band.
const int rowsPerRedraw = 12;

struct SunView {
    const Mat4& view;
    const Mat4& projection;
};

// Read before anything is bound: a sun without matrices throws and leaves no state behind.
SunView sunView(const RenderScene& world)
{
    return {world.sunLight->getLightMatrix(), world.sunLight->getLightProjectionMatrix()};
}

// The map can be patched when only placements changed since it was drawn.
bool mapIsReusable(const RenderScene& world, const ShadowMapContent& content, const SunView& sun)
{
    return content.valid && content.lightView == sun.view && content.lightProjection == sun.projection &&
           content.offsetFactor == world.polygonOffsetFactor && content.offsetUnits == world.polygonOffsetUnits &&
           content.modelMatrices.size() == world.drawables.size();
}

// The texels whose depth differs between what the map holds and the present
// placements. The HUD pieces move every frame but draw nothing into the map;
// counting them would redraw everything between their screen-space spot near
// the origin and the snail.
TexelRect changedTexels(const RenderScene& world, const ShadowMapContent& content, const Mat4& lightViewProjection)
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
void clearToFarPlane(RenderScene& world)
{
    static const GLfloat farPlane[6 * 3] = {
        -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, -1, 1, 1, 1, 1, -1, 1, 1,
    };
    ShaderProgram* program = world.programs[RenderScene::Shadowmap].get();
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

void remember(const RenderScene& world, const SunView& sun, const TexelRect& current, ShadowMapContent& content)
{
    content.valid = true;
    content.current = current;
    content.lightView = sun.view;
    content.lightProjection = sun.projection;
    content.offsetFactor = world.polygonOffsetFactor;
    content.offsetUnits = world.polygonOffsetUnits;
    content.modelMatrices.resize(world.drawables.size());
    for (size_t i = 0; i < world.drawables.size(); ++i)
        content.modelMatrices[i] = world.drawables[i]->modelMatrix;
}

// What the partial redraws need of the meshes, found once: each mesh's runs
// of triangles, and the largest flat cover among the plain scene meshes.
void findMeshParts(const RenderScene& world, ShadowMapContent& content)
{
    content.runBoxes.clear();
    content.coverIndex = -1;
    content.coverOutline.clear();
    float coverArea = 0.0f;
    for (size_t i = 0; i < world.drawables.size(); ++i) {
        const GraficObject& drawable = *world.drawables[i];
        content.runBoxes.push_back(triangleRunBoxes(drawable));
        if (typeid(drawable) != typeid(PhongShaded) || !drawable.castsShadow())
            continue;
        std::vector<Vec3> outline = tiledConvexOutline(drawable.vertices, drawable.faces);
        float area = 0.0f;
        for (size_t k = 2; k < outline.size(); ++k)
            area += glm::length(glm::cross(outline[k - 1] - outline[0], outline[k] - outline[0])) / 2.0f;
        if (area > coverArea) {
            coverArea = area;
            content.coverIndex = static_cast<int>(i);
            content.coverOutline = std::move(outline);
        }
    }
}

// What is cleared before the regions are drawn: each region, or the whole map
// when nothing on it is current.
enum class ClearFirst { regions, wholeMap };

// Draws the sun's depth into the map: everywhere (no regions), or only inside
// the regions (each cleared first, then every drawable that reaches into it, a
// large mesh only with its runs of triangles that do). Afterwards the map
// counts the texels of current as up to date.
void drawSunDepth(RenderScene& world, const SunView& sun, const std::vector<TexelRect>* regions, const TexelRect& current,
                  ClearFirst clear = ClearFirst::regions)
{
    ShadowMapTarget& shadow = *world.shadowTarget;
    shadow.bindFramebuffer();
    shadow.bindTexture(*world.options);
    const GLint filter = world.shadowMapLinear ? GL_LINEAR : GL_NEAREST;
    glActiveTexture(GL_TEXTURE0 + shadow.textureUnit);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);

    ShadowMapContent& content = world.shadowContent;
    const std::vector<TexelRect> wholeMap{{0, 0, shadow.mapWidth(), shadow.mapHeight()}};
    for (const TexelRect& region : regions ? *regions : wholeMap) {
        content.texelsDrawn += static_cast<long long>(region.x1 - region.x0) * (region.y1 - region.y0);
        content.regionsDrawn.push_back(region);
    }

    ShaderProgram* program = world.programs[RenderScene::Shadowmap].get();
    const Mat4 lightViewProjection = sun.projection * sun.view;
    const int width = shadow.mapWidth();
    const int height = shadow.mapHeight();
    if (content.runBoxes.size() != world.drawables.size())
        findMeshParts(world, content);

    if (!regions || clear == ClearFirst::wholeMap)
        glClear(GL_DEPTH_BUFFER_BIT);
    if (regions)
        glEnable(GL_SCISSOR_TEST);
    const auto limitTo = [](const TexelRect& region) {
        glScissor(region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0);
    };
    // Where the cover lies, it is drawn first over whatever the map held, so
    // only the texels beyond it need the clear. A depth program that failed
    // draws nothing, so then everything is cleared.
    const bool coverFirst = regions && clear == ClearFirst::regions && content.coverIndex >= 0 && program &&
                            program->getProgramId() != 0;
    if (regions && clear == ClearFirst::regions) {
        std::vector<Vec2> cover;
        if (coverFirst)
            cover = coverInMap(content.coverOutline, world.drawables[content.coverIndex]->modelMatrix,
                               lightViewProjection, width, height);
        for (const TexelRect& region : *regions) {
            for (const TexelRect& part : partsBeyondCover(region, cover)) {
                limitTo(part);
                clearToFarPlane(world);
            }
        }
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(world.polygonOffsetFactor, world.polygonOffsetUnits);

    const auto drawDepth = [&](size_t i) {
        GraficObject& drawable = *world.drawables[i];
        if (!regions) {
            drawable.renderDepth(program, sun.view, sun.projection);
            return;
        }
        const TexelRect reach = lightSpaceRect(drawable, drawable.modelMatrix, lightViewProjection, width, height);
        for (const TexelRect& region : *regions) {
            if (!region.overlaps(reach))
                continue;
            limitTo(region);
            // A plain scene mesh reaching beyond the region draws only its runs
            // inside it (other kinds draw their depth their own way).
            if (!region.contains(reach) && typeid(drawable) == typeid(PhongShaded)) {
                const std::vector<VertexRange> ranges = runsReaching(content.runBoxes[i], drawable.drawCount,
                                                                     drawable.modelMatrix, lightViewProjection,
                                                                     region, width, height);
                if (!ranges.empty())
                    static_cast<PhongShaded&>(drawable).renderDepth(program, sun.view, sun.projection, ranges);
                continue;
            }
            drawable.renderDepth(program, sun.view, sun.projection);
        }
    };
    const size_t cover = coverFirst ? static_cast<size_t>(content.coverIndex) : world.drawables.size();
    if (coverFirst) {
        // Its depth replaces the far plane, and nothing is drawn before it.
        glDepthFunc(GL_ALWAYS);
        drawDepth(cover);
        glDepthFunc(GL_LESS);
    }
    for (size_t i = 0; i < world.drawables.size(); ++i)
        if (i != cover)
            drawDepth(i);

    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    shadow.unbindTexture();
    shadow.unbindFramebuffer();
    remember(world, sun, current, content);
}

}  // namespace

void shadowPass(RenderScene& world)
{
    const ShadowMapTarget& shadow = *world.shadowTarget;
    world.shadowContent.texelsDrawn = 0;
    world.shadowContent.regionsDrawn.clear();
    drawSunDepth(world, sunView(world), nullptr, TexelRect{0, 0, shadow.mapWidth(), shadow.mapHeight()});
}

void updateShadowMap(RenderScene& world)
{
    const SunView sun = sunView(world);
    const Mat4 sunViewProjection = sun.projection * sun.view;
    ShadowMapContent& content = world.shadowContent;
    content.texelsDrawn = 0;
    content.regionsDrawn.clear();
    // Only what this frame's pixels can read is worth drawing: a moving sun
    // moves again next frame, and the view may never reach the rest. Not
    // drawing the whole map also takes a tenth of a second off the start.
    if (!content.valid) {
        // With nothing on the map current, clearing all of it is the GL's fast
        // clear, which needs no shader compiled on the first frame. It also
        // touches all of the map's pages now: first touched later, as views
        // reach them, they would make the game's memory grow while it runs.
        const TexelRect read = texelsThisFrameReads(world, sunViewProjection);
        const std::vector<TexelRect> region{read};
        drawSunDepth(world, sun, &region, read, ClearFirst::wholeMap);
        return;
    }
    if (!mapIsReusable(world, content, sun)) {
        // A moving sun redraws every frame: just the rows the view's outline
        // crosses, not the rectangle around it.
        const std::vector<TexelRect> rows = texelRowsThisFrameReads(world, sunViewProjection, rowsPerRedraw);
        drawSunDepth(world, sun, &rows, largestRectangleInside(rows));
        return;
    }
    // Found before drawing anything, which remembers the present placements.
    const TexelRect changed = changedTexels(world, content, sunViewProjection);
    if (!changed.empty()) {
        const std::vector<TexelRect> patch{changed};
        drawSunDepth(world, sun, &patch, content.current);
    }
    // The view turned to texels not drawn yet: draw just those.
    const TexelRect read = texelsThisFrameReads(world, sunViewProjection);
    if (!content.current.contains(read)) {
        TexelRect grown = content.current;
        grown.include(read);
        const std::vector<TexelRect> parts = partsOutside(grown, content.current);
        drawSunDepth(world, sun, &parts, grown);
    }
}
