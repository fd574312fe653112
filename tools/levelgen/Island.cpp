/*
 * The constructor samples the track, the noise and the hills once into a grid of heights and coast
 * weights. The height queries and the land meshes then read that grid, so they agree on where the
 * ground is. The sea is a separate flat sheet that does not depend on it.
 */
#include "Island.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"

namespace {

// Falls from 1 at the centre to about 0.37 at one radius; it has no hard edge.
double gauss(const V2& p, const V2& centre, double radius)
{
    V2 d = (p - centre) / radius;
    return std::exp(-glm::dot(d, d));
}

}  // namespace

double Island::naturalHeight(const V2& p) const
{
    // A noise value of 0.5 leaves the base at 0.4. The floor of 0.1 applies before the hills are
    // added, so low noise cannot dig hollows under them.
    double rolling = 0.4 + design.rolling * (fbm2(p.x / 55.0, p.y / 55.0, 4, design.rollingSeed) - 0.5);
    double hills = 0.0;
    for (const Hill& hill : design.hills)
        hills += hill.height * gauss(p, hill.centre, hill.radius);
    return std::max(rolling, 0.1) + hills;
}

// Half-width of the land beyond the outer road edge varies along the coast.
double Island::coastDistance(const V2& p) const
{
    return design.coastWidth + 16.0 * (fbm2(p.x / 40.0, p.y / 40.0, 3, design.coastSeed) - 0.5);
}

Island::Island(const Track& track, const TrackDesign& design_) : design(design_)
{
    // The margin leaves room for the coast. The origin snaps down to a multiple of the cell, for
    // example -100 to -102, and the extra column and row are there because these count points, not
    // cells.
    V2 low = track.minCorner() - V2(60.0);
    V2 high = track.maxCorner() + V2(60.0);
    origin = glm::floor(low / cell) * cell;
    columns = int(std::ceil((high.x - origin.x) / cell)) + 1;
    rows = int(std::ceil((high.y - origin.y) / cell)) + 1;
    heights.resize(size_t(columns) * rows);
    coast.resize(heights.size());

    const double roadSide = Track::halfWidth + Track::kerbWidth + 0.6;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            V2 p = point(i, j);
            TrackPoint near = track.nearest(p);
            // Under the road the ground follows it closely (kept below so the
            // wheels only ever meet the road there), then eases into the hills.
            double road = near.height - belowRoad;
            double w = smoothstep(roadSide, roadSide + 16.0, near.distance);
            double h = road + (naturalHeight(p) - road) * w;
            double c = 0.0;
            // Points enclosed by the circuit keep a coast weight of 0, however far from the road,
            // so the infield does not sink into the sea. Outside, an edge of 30 starts the fall at
            // distance 20 and ends it at 34.
            if (!track.inside(p)) {
                double edge = coastDistance(p);
                c = smoothstep(edge - 10.0, edge + 4.0, near.distance);
            }
            heights[size_t(j) * columns + i] = h + (-9.0 - h) * c;
            coast[size_t(j) * columns + i] = c;
        }
    }
}

double Island::meshHeight(const V2& p) const
{
    V2 g = (p - origin) / cell;
    int i = int(std::floor(g.x)), j = int(std::floor(g.y));
    // Beyond the grid the ground counts as sea bed, at the same -9 the coast falls to.
    if (i < 0 || j < 0 || i + 1 >= columns || j + 1 >= rows)
        return -9.0;
    double fx = g.x - i, fy = g.y - j;
    // Each cell is split along the diagonal from (i, j) to (i+1, j+1).
    double h00 = height(i, j), h10 = height(i + 1, j), h01 = height(i, j + 1), h11 = height(i + 1, j + 1);
    // Follows the cell's edges within one triangle: with h00 = 0, h10 = 3, h11 = 6, the point
    // (0.5, 0.25) gets 1.5 + 0.75 = 2.25. On the diagonal both formulas agree, so there is no
    // step. The split must match the one in cells().
    if (fx >= fy)
        return h00 + (h10 - h00) * fx + (h11 - h10) * fy;
    return h00 + (h11 - h01) * fx + (h01 - h00) * fy;
}

Mesh Island::cells(bool sand) const
{
    auto vertex = [&](int i, int j) {
        Vertex v;
        V2 p = point(i, j);
        v.p = V3(p, height(i, j));
        v.uv = p / 8.0;
        // Slopes are taken between the neighbours on either side, or one-sided at the border,
        // where the divisor shrinks to match. They come from the whole grid, so grass and sand
        // share normals along their seam.
        int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, columns - 1);
        int j0 = std::max(j - 1, 0), j1 = std::min(j + 1, rows - 1);
        double dx = (height(i1, j) - height(i0, j)) / ((i1 - i0) * cell);
        double dy = (height(i, j1) - height(i, j0)) / ((j1 - j0) * cell);
        v.n = glm::normalize(V3(-dx, -dy, 1.0));
        return v;
    };
    Mesh mesh;
    for (int j = 0; j + 1 < rows; ++j) {
        for (int i = 0; i + 1 < columns; ++i) {
            const int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
            double top = -1e9, coastSum = 0.0;
            for (const auto& c : corners) {
                top = std::max(top, height(c[0], c[1]));
                coastSum += coast[size_t(c[1]) * columns + c[0]];
            }
            if (top < seaLevel - 0.3)
                continue;  // under water, never seen
            // The mean coast weight decides, so each cell above the cut-off lands in exactly one
            // of the two meshes. One corner at 1 and three at 0 give 0.25: sand.
            if ((coastSum / 4.0 > 0.2) != sand)
                continue;
            Vertex a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1), d = vertex(i, j + 1);
            mesh.triangle(a, b, c);
            mesh.triangle(a, c, d);
        }
    }
    return mesh;
}

Mesh Island::grassMesh() const { return cells(false); }

Mesh Island::sandMesh() const { return cells(true); }

Mesh Island::seaMesh(const V2& low, const V2& high) const
{
    Mesh mesh;
    const int n = 6;
    V2 step = (high - low) / double(n);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            auto vertex = [&](int a, int b) {
                Vertex v;
                V2 p = low + step * V2(a, b);
                v.p = V3(p, seaLevel);
                v.uv = p / 24.0;
                return v;
            };
            mesh.quad(vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1), vertex(i, j + 1));
        }
    }
    return mesh;
}
