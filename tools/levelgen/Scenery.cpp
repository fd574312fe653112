/*
 * Places trees, rocks, guard rails and the finish line along a track and builds their meshes.
 * Trees and rocks pick random spots and enter them in a list passed from call to call, so
 * whichever is placed first limits the other. Guard rails take two steps: the curvature of the
 * samples yields segments, and these are then turned into geometry. The arch and the line are
 * modelled in the finish spot's own frame and moved into the scene by its matrix.
 */
#include "Scenery.h"

#include <cmath>

#include "Noise.h"
#include "Shapes.h"

namespace {

// Least distance from the track for a tree or rock, which leaves 4 units beyond the kerb.
constexpr double clearOfRoad = Track::halfWidth + Track::kerbWidth + 4.0;

// Bark and leaves share one texture. The gap from u 0.48 to 0.52 keeps filtering from mixing them
// at the border.
const V2 barkLow(0.02, 0.0), barkHigh(0.48, 1.0);
const V2 leavesLow(0.52, 0.0), leavesHigh(0.98, 1.0);

Mesh conifer(Rng& rng)
{
    double height = rng.uniform(6.0, 9.5);
    // The trunk starts half a unit below the ground, so no gap shows on a slope.
    Mesh tree = prism(0.35, 0.22, -0.5, height * 0.35, 6, barkLow, barkHigh);
    double radius = height * 0.3;
    for (int tier = 0; tier < 3; ++tier) {
        // Tiers overlap like stacked cones. At height 8 they start at 1.76, 3.52 and 5.28 and are
        // 3.36 tall each, so the tip ends at 8.64, a little above height.
        double bottom = height * (0.22 + 0.22 * tier);
        tree.append(prism(radius * (1.0 - 0.25 * tier), 0.0, bottom, bottom + height * 0.42, 8, leavesLow,
                          leavesHigh),
                    M4(1.0));
    }
    return tree;
}

Mesh broadleaf(Rng& rng, uint32_t seed)
{
    double height = rng.uniform(5.0, 7.5);
    Mesh tree = prism(0.3, 0.2, -0.5, height * 0.6, 6, barkLow, barkHigh);
    Mesh crown = sphere(1, leavesLow, leavesHigh);
    for (auto& corners : crown.triangles)
        for (Vertex& v : corners)
            v.p *= 0.8 + 0.35 * valueNoise3(v.p.x * 1.7, v.p.y * 1.7, v.p.z * 1.7, seed);
    double r = height * 0.36;
    // The crown is centred at 0.68 of the height, so the trunk, which ends at 0.6, reaches into
    // it.
    tree.append(crown, translation(V3(0, 0, height * 0.68)) * scaling(V3(r, r, r * 0.85)));
    return tree;
}

// Random spots on dry land away from the road and from each other.
std::vector<V2> scatter(const Track& track, const Island& island, Rng& rng, int wanted, double spacing,
                        std::vector<V2>& taken)
{
    std::vector<V2> spots;
    V2 low = island.origin;
    V2 high = island.origin + Island::cell * V2(island.columns - 1, island.rows - 1);
    // Draws spots and rejects the unsuitable ones. The limit of 60 tries per wanted spot ends the
    // loop on a crowded island, so fewer spots than wanted may come back.
    for (int attempt = 0; attempt < wanted * 60 && int(spots.size()) < wanted; ++attempt) {
        V2 p(rng.uniform(low.x, high.x), rng.uniform(low.y, high.y));
        if (island.meshHeight(p) < 0.0)
            continue;
        if (track.nearest(p).distance < clearOfRoad)
            continue;
        // Keep the cliff tops clear: the ground must be high a little way off too.
        bool inland = true;
        for (V2 d : {V2(6, 0), V2(-6, 0), V2(0, 6), V2(0, -6)})
            inland = inland && island.meshHeight(p + d) > -1.0;
        if (!inland)
            continue;
        // The spacing is that of the current call, also towards spots which an earlier call left
        // in the list.
        bool free = true;
        for (const V2& q : taken)
            free = free && glm::length(p - q) >= spacing;
        if (!free)
            continue;
        spots.push_back(p);
        taken.push_back(p);
    }
    return spots;
}

}  // namespace

std::vector<NamedMesh> treeGroups(const Track& track, const Island& island, const TrackDesign& design,
                                  std::vector<V2>& taken)
{
    Rng rng(design.treeSeed);
    std::vector<V2> spots = scatter(track, island, rng, design.trees, design.treeSpacing, taken);
    const char* names[4] = {"baum_sw", "baum_so", "baum_nw", "baum_no"};
    std::vector<NamedMesh> groups;
    // All four groups are returned, even if one stays empty.
    for (const char* name : names)
        groups.push_back({name + design.suffix, Mesh()});
    V2 centre = (track.minCorner() + track.maxCorner()) / 2.0;
    uint32_t seed = 100;
    for (const V2& p : spots) {
        // Adds 1 for the larger x half and 2 for the larger y half, measured from the middle of
        // the track's extent. The order of names must match: large x with small y gives 1,
        // "baum_so".
        int quarter = (p.x >= centre.x ? 1 : 0) + (p.y >= centre.y ? 2 : 0);
        // The generator that chose the spots goes on here, so one more or one fewer draw changes
        // the trees that follow.
        Mesh tree = rng.uniform() < design.coniferShare ? conifer(rng) : broadleaf(rng, seed++);
        M4 place = translation(V3(p, island.meshHeight(p))) * rotationZ(rng.uniform(0.0, 360.0));
        groups[quarter].mesh.append(tree, place);
    }
    return groups;
}

std::vector<Mesh> rocks(const Track& track, const Island& island, const TrackDesign& design,
                        std::vector<V2>& taken)
{
    Rng rng(design.rockSeed);
    // Rocks keep 7 units from each other and from whatever is already in the list, trees included
    // if they were placed before.
    std::vector<V2> spots = scatter(track, island, rng, design.rocks, 7.0, taken);
    std::vector<Mesh> all;
    uint32_t seed = design.rockShapeSeed;
    for (const V2& p : spots) {
        Mesh rock = sphere(1, V2(0.0), V2(1.0));
        for (auto& corners : rock.triangles) {
            for (Vertex& v : corners) {
                // Scales each corner by 0.75 to 1.25 depending on its position, so the triangles
                // still meet without cracks. The flat normals below must be computed after this.
                v.p *= 0.75 + 0.5 * valueNoise3(v.p.x * 1.3, v.p.y * 1.3, v.p.z * 1.3, seed);
                v.uv *= 2.0;
            }
            V3 n = faceNormal(corners[0].p, corners[1].p, corners[2].p);
            for (Vertex& v : corners)
                v.n = n;  // craggy: hard edges
        }
        ++seed;
        double size = rng.uniform(1.4, 3.2);
        V3 scale(size * rng.uniform(0.9, 1.4), size * rng.uniform(0.8, 1.2), size * rng.uniform(0.55, 0.85));
        // Scaling acts first, then the turn, then the move. The centre is only 0.15 of the
        // vertical radius above the ground, so much of the lower half is buried: with scale.z 2 it
        // sits 0.3 up.
        M4 place = translation(V3(p, island.meshHeight(p) + scale.z * 0.15)) * rotationZ(rng.uniform(0, 360)) *
                   scaling(scale);
        Mesh placed;
        placed.append(rock, place);
        all.push_back(placed);
    }
    return all;
}

std::vector<RailSegment> railSegments(const Track& track, const Island& island)
{
    const double offset = railOffset;
    // The samples are treated as a closed loop, so the last one joins the first.
    const int n = track.count();
    // A rail point exists at sample i on the outer side of a curve, when it is
    // well clear of every other part of the road.
    auto railPoint = [&](int i, V3& out, double& side) {
        // Sums 13 samples, which evens out small changes and lets a rail begin up to six samples
        // before its curve and end as far after it. Adding n keeps the index from going negative:
        // sample 0 with k -6 and n 100 reads sample 94.
        double bend = 0.0;
        for (int k = -6; k <= 6; ++k)
            bend += track.samples[(i + k + n) % n].curvature;
        if (std::abs(bend) < 1e-9)
            return false;
        side = bend < 0.0 ? 1.0 : -1.0;  // outside of the turn
        const TrackSample& s = track.samples[i];
        V2 p = s.position + side * offset * s.left();
        // The point was set off by offset from its own sample, so a clearly smaller distance means
        // another stretch of road is closer. The half unit is tolerance.
        if (track.nearest(p).distance < offset - 0.5)
            return false;
        out = V3(p, island.meshHeight(p));
        return true;
    };
    // Where a right bend turns into a left one the outside changes sides: two
    // neighbouring rail points then lie on opposite sides, and a rail between
    // them would cross the road.
    auto clearOfRoad = [&](const V3& a, const V3& b) {
        // Inside this function the name hides the constant used for trees and rocks. Lengths are
        // taken in plan, without the height difference.
        V2 middle = (V2(a) + V2(b)) * 0.5;
        return glm::length(V2(b - a)) < 4.0 && track.nearest(middle).distance >= offset - 0.5;
    };
    std::vector<RailSegment> segments;
    for (int i = 0; i < n; ++i) {
        RailSegment r;
        double sideB = 0.0;
        r.sample = i;
        if (!railPoint(i, r.a, r.side) || !railPoint((i + 1) % n, r.b, sideB))
            continue;
        if (r.side != sideB || !clearOfRoad(r.a, r.b))
            continue;
        segments.push_back(r);
    }
    return segments;
}

Mesh barriers(const std::vector<RailSegment>& rails)
{
    const V2 railLow(0.0, 0.5), railHigh(1.0, 1.0);
    const V2 postLow(0.0, 0.0), postHigh(1.0, 0.5);
    Mesh mesh;
    for (const RailSegment& r : rails) {
        const V3 a = r.a, b = r.b;
        // The texture repeats every 4 units and starts anew with each segment: a length of 3 ends
        // at u 0.75.
        double u0 = 0.0, u1 = glm::length(V2(b - a)) / 4.0;
        // The rail is a sheet without thickness, so it needs both windings, or culling would hide
        // it from one side.
        for (double side : {1.0, -1.0}) {  // both faces of the rail
            Vertex p0{a + V3(0, 0, 0.35), V2(u0, railLow.y), {}}, p1{b + V3(0, 0, 0.35), V2(u1, railLow.y), {}};
            Vertex p2{b + V3(0, 0, 0.95), V2(u1, railHigh.y), {}}, p3{a + V3(0, 0, 0.95), V2(u0, railHigh.y), {}};
            if (side > 0)
                mesh.flatQuad(p0, p1, p2, p3);
            else
                mesh.flatQuad(p1, p0, p3, p2);
        }
        // Going by sample number, not by position in the list, keeps posts at the same places when
        // segments are left out. They reach 0.4 into the ground and stand just above the rail's
        // top edge.
        if (r.sample % 3 == 0)
            mesh.append(box(V3(-0.09, -0.09, -0.4), V3(0.09, 0.09, 1.0), postLow, postHigh), translation(a));
    }
    return mesh;
}

M4 FinishSpot::frame() const
{
    // The columns are the scene directions of the frame's axes. They form a right-handed set, so
    // face winding survives: forward (-1, 0) gives right (0, 1) and no turn at all.
    M4 m(1.0);
    m[0] = glm::dvec4(-forward, 0.0, 0.0);
    m[1] = glm::dvec4(right(), 0.0, 0.0);
    m[3] = glm::dvec4(centre, height, 1.0);
    return m;
}

FinishSpot finishSpot(const Track& track, double distance)
{
    const TrackSample s = track.at(distance);
    // Snapped, so that a line across a straight along an axis stays exactly
    // on that axis.
    auto snap = [](double v) { return std::round(v * 1e9) / 1e9; };
    FinishSpot spot;
    spot.centre = V2(snap(s.position.x), snap(s.position.y));
    // Rounding changes the length slightly, so the direction is normalized again; frame relies on
    // a unit vector.
    spot.forward = glm::normalize(V2(snap(s.direction.x), snap(s.direction.y)));
    spot.height = track.nearest(spot.centre).height;
    return spot;
}

Mesh finishArch(const FinishSpot& finish)
{
    const V2 pillarLow(0.0, 0.0), pillarHigh(1.0, 0.5);
    // The same sum as railOffset, so the pillars stand in line with the guard rails.
    const double reach = Track::halfWidth + Track::kerbWidth + 2.5;
    Mesh mesh;
    for (double side : {-1.0, 1.0})
        mesh.append(box(V3(-0.5, -0.5, -0.5), V3(0.5, 0.5, 7.0), pillarLow, pillarHigh),
                    translation(V3(0.0, side * reach, 0.0)));
    // The beam: the banner reads left to right from both directions.
    double y0 = -reach - 0.5, y1 = reach + 0.5, z0 = 5.2, z1 = 7.0;
    auto v = [](double x, double yy, double z, double u, double vv) { return Vertex{V3(x, yy, z), V2(u, vv), {}}; };
    // This face looks towards approaching drivers, and u grows towards their right. The next one
    // swaps the y ends so that the text is not mirrored from behind.
    mesh.flatQuad(v(0.4, y0, z0, 0, 0.5), v(0.4, y1, z0, 1, 0.5), v(0.4, y1, z1, 1, 1), v(0.4, y0, z1, 0, 1));
    mesh.flatQuad(v(-0.4, y1, z0, 0, 0.5), v(-0.4, y0, z0, 1, 0.5), v(-0.4, y0, z1, 1, 1), v(-0.4, y1, z1, 0, 1));
    // Top and underside use only a thin strip of the texture, v 0.5 to 0.52, and not the whole
    // banner.
    mesh.flatQuad(v(-0.4, y0, z1, 0, 0.5), v(0.4, y0, z1, 0, 0.52), v(0.4, y1, z1, 1, 0.52), v(-0.4, y1, z1, 1, 0.5));
    mesh.flatQuad(v(-0.4, y1, z0, 0, 0.5), v(0.4, y1, z0, 0, 0.52), v(0.4, y0, z0, 1, 0.52), v(-0.4, y0, z0, 1, 0.5));
    Mesh placed;
    placed.append(mesh, finish.frame());
    return placed;
}

Mesh finishLine(const FinishSpot& finish)
{
    // Lifted 0.03 above the road so that the two surfaces do not flicker into each other.
    const double h = Track::halfWidth, z = 0.03;
    auto v = [&](double x, double yy, double u, double vv) { return Vertex{V3(x, yy, z), V2(u, vv), V3(0, 0, 1)}; };
    // 0.5 unit squares: 4 across the line, 26 along it.
    Mesh mesh;
    // One texture repeat covers 4 units, so v 3.25 suits a road 13 units wide. With another
    // halfWidth it must change too, or the squares are stretched.
    mesh.quad(v(-1.0, -h, 0, 0), v(1.0, -h, 0.5, 0), v(1.0, h, 0.5, 3.25), v(-1.0, h, 0, 3.25));
    Mesh placed;
    placed.append(mesh, finish.frame());
    return placed;
}
