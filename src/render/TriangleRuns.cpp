/*
 * Cuts a mesh into runs of consecutive triangles with one box each, then turns the boxes that
 * reach a map region into vertex ranges to draw. A box's place in the list is its run number, so
 * both steps must use the same run length.
 */
#include "render/TriangleRuns.h"
#include <algorithm>
#include "drawables/GraficObject.h"

std::vector<WorldBox> triangleRunBoxes(const GraficObject& mesh, int runLength)
{
    std::vector<WorldBox> boxes;
    const int faceCount = static_cast<int>(mesh.faces.size());
    for (int first = 0; first < faceCount; first += runLength) {
        WorldBox box;
        for (int face = first; face < std::min(faceCount, first + runLength); ++face)
            for (int corner = 0; corner < 3; ++corner) {
                // Indices count from 1, as in the file; one outside the mesh
                // would be refused by the upload already.
                const int index = mesh.faces[face][3 * corner] - 1;
                if (index >= 0 && index < static_cast<int>(mesh.vertices.size()))
                    box.include(mesh.vertices[index]);
            }
        // Pushed even when no corner was valid, or later boxes would stand for the wrong vertices.
        boxes.push_back(box);
    }
    return boxes;
}

std::vector<VertexRange> runsReaching(const std::vector<WorldBox>& runBoxes, int vertexCount, const Mat4& model,
                                      const Mat4& lightViewProjection, const TexelRect& region, int width, int height,
                                      int runLength)
{
    std::vector<VertexRange> ranges;
    const int runVertices = 3 * runLength;
    for (size_t run = 0; run < runBoxes.size(); ++run) {
        if (!region.overlaps(lightSpaceRect(runBoxes[run], model, lightViewProjection, width, height)))
            continue;
        const GLint first = static_cast<GLint>(run) * runVertices;
        // The last run may be short: 600 triangles in runs of 256 put run 2 at vertex 1536 with
        // 1800 - 1536 = 264 vertices, not 768.
        const GLsizei count = std::min(runVertices, vertexCount - first);
        if (count <= 0)
            break;
        if (!ranges.empty() && ranges.back().first + ranges.back().count == first)
            ranges.back().count += count;
        else
            ranges.push_back({first, count});
    }
    return ranges;
}
