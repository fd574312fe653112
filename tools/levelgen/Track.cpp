/*
 * Turns a design's list of straights and arcs into a closed ring of evenly spread centreline
 * samples, then answers geometric questions about it and builds the road and kerb meshes. The
 * constructor works in passes: positions and curvature first, then heights from sparse keys, then
 * banking from averaged curvature. Queries and meshes read the finished samples and treat the last
 * one as joined to the first, so that segment takes its end distance from the total length, not
 * from sample 0.
 */
#include "Track.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Layout.h"
#include "Noise.h"

namespace {

constexpr double sampleStep = 1.5;

double smoothKey(double a, double b, double t) { return a + (b - a) * smoothstep(0.0, 1.0, t); }

}  // namespace

Track::Track(const TrackDesign& design)
{
    const Turtle start{design.start, pi};
    const std::vector<Piece> pieces = design.layout(design.start);

    // Walk the pieces in small steps, recording height keys on the way.
    struct Key {
        double distance, height;
    };
    std::vector<Key> keys{{0.0, 0.0}};
    Turtle t = start;
    double distance = 0.0;
    for (const Piece& p : pieces) {
        // A radius of zero marks a straight. For an arc of radius 30 turning 90 degrees the length
        // is 47.1, which gives 32 steps of about 1.47 units.
        double length = p.radius == 0.0 ? p.length : p.radius * std::abs(p.turn) * pi / 180.0;
        // At least one step, so that the divisions by the step count stay valid for very short
        // pieces.
        int steps = std::max(1, int(std::ceil(length / sampleStep)));
        double curvature = p.radius == 0.0 ? 0.0 : (p.turn > 0 ? 1.0 : -1.0) / p.radius;
        Piece step = p;
        step.length = length / steps;
        step.turn = p.turn / steps;
        for (int i = 0; i < steps; ++i) {
            TrackSample s;
            // The sample records the state before the step is walked. The end of the last piece
            // therefore gets no sample, which would only duplicate the first.
            s.position = t.position;
            s.direction = V2(std::cos(t.heading), std::sin(t.heading));
            s.distance = distance;
            s.curvature = curvature;
            samples.push_back(s);
            t = walk({step}, t);
            distance += length / steps;
        }
        // NaN means that the piece sets no height, and the road eases straight through to the next
        // key.
        if (!std::isnan(p.endHeight))
            keys.push_back({distance, p.endHeight});
    }
    totalLength = distance;
    // The loop comes back to its starting height of 0. The last piece should not set a different
    // one, or the road would jump at the start.
    keys.push_back({totalLength, 0.0});

    // Everything later links the last sample to the first, so a gap here would become a stray
    // piece of road.
    if (glm::length(t.position - start.position) > 1e-6)
        throw std::runtime_error("track does not close");

    // Heights ease in and out between keys (no kinks the wheels could feel);
    // the curvature at an arc's ends is averaged so that the banking fades in.
    size_t key = 0;
    for (TrackSample& s : samples) {
        // Samples are in order of distance, so the key index only moves forward. The final key
        // lies at the total length, beyond every sample, which keeps key + 1 in range.
        while (keys[key + 1].distance < s.distance)
            ++key;
        const Key& a = keys[key];
        const Key& b = keys[key + 1];
        s.height = smoothKey(a.height, b.height, (s.distance - a.distance) / (b.distance - a.distance));
    }
    const int n = count();
    // Ten samples to each side, so 21 in the average. Wrapping by adding n once needs a track of
    // at least ten samples.
    const int window = int(15.0 / sampleStep);
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int k = -window; k <= window; ++k)
            sum += samples[(i + k + n) % n].curvature;
        double average = sum / (2 * window + 1);
        // Bank is the height gained per unit to the left, so a positive turn lowers the left side.
        // Inside a long arc of radius 60 it is about 0.037; radius 30 would give 0.073 and is held
        // at 0.07.
        samples[i].bank = std::clamp(-2.2 * average, -0.07, 0.07);
    }
}

V3 Track::surface(int i, double lateral) const
{
    // The double modulo accepts indices outside the ring: -1 is the last sample and count() the
    // first, which the meshes use to close the loop.
    const TrackSample& s = samples[((i % count()) + count()) % count()];
    V2 p = s.position + lateral * s.left();
    return V3(p, s.height + lateral * s.bank);
}

TrackPoint Track::nearest(const V2& p) const
{
    TrackPoint best;
    best.distance = 1e300;
    const int n = count();
    for (int i = 0; i < n; ++i) {
        const TrackSample& a = samples[i];
        const TrackSample& b = samples[(i + 1) % n];
        V2 ab = b.position - a.position;
        // Clamping keeps the closest point on the segment itself. The division needs consecutive
        // samples at different positions.
        double t = std::clamp(glm::dot(p - a.position, ab) / glm::dot(ab, ab), 0.0, 1.0);
        V2 q = a.position + t * ab;
        double d = glm::length(p - q);
        // The strict comparison keeps the earlier segment on a tie, as happens at a shared sample.
        if (d < best.distance) {
            best.segment = i;
            best.along = t;
            best.distance = d;
            V2 left = glm::normalize(V2(-ab.y, ab.x));
            best.lateral = glm::dot(p - q, left);
        }
    }
    const TrackSample& a = samples[best.segment];
    const TrackSample& b = samples[(best.segment + 1) % n];
    // Beyond the road's edge the height stays that of the edge instead of following the banking
    // outwards. The lateral value returned is not clamped.
    double lateral = std::clamp(best.lateral, -halfWidth, halfWidth);
    double height = a.height + (b.height - a.height) * best.along;
    double bank = a.bank + (b.bank - a.bank) * best.along;
    best.height = height + lateral * bank;
    return best;
}

TrackSample Track::at(double distance) const
{
    // Wraps to one lap, negative values too: on a track of 1000 units, -5 becomes 995.
    distance = std::fmod(std::fmod(distance, totalLength) + totalLength, totalLength);
    const int n = count();
    // Finds the first sample beyond the distance and steps back one, to the start of the segment
    // that contains it. This relies on the samples being sorted by distance.
    int i = int(std::upper_bound(samples.begin(), samples.end(), distance,
                                 [](double d, const TrackSample& s) { return d < s.distance; }) -
                samples.begin()) - 1;
    i = std::clamp(i, 0, n - 1);
    const TrackSample& a = samples[i];
    const TrackSample& b = samples[(i + 1) % n];
    const double end = i + 1 == n ? totalLength : b.distance;
    const double t = (distance - a.distance) / (end - a.distance);
    TrackSample s = a;
    s.distance = distance;
    s.position = a.position + (b.position - a.position) * t;
    s.height = a.height + (b.height - a.height) * t;
    s.bank = a.bank + (b.bank - a.bank) * t;
    V2 along = b.position - a.position;
    // The direction is that of the chord to the next sample, constant within a segment. Curvature
    // is likewise carried over from the segment's start.
    s.direction = glm::length(along) > 1e-9 ? glm::normalize(along) : a.direction;
    return s;
}

double Track::distanceToOtherRoad(const V2& p, double distance, double skip) const
{
    double best = 1e300;
    const int n = count();
    for (int i = 0; i < n; ++i) {
        double apart = std::abs(samples[i].distance - distance);
        // Takes the shorter way round the loop: on 1000 units, 10 and 990 are 20 apart, not 980.
        // The given distance must itself lie within one lap.
        apart = std::min(apart, totalLength - apart);
        if (apart < skip)
            continue;
        const V2& a = samples[i].position;
        const V2& b = samples[(i + 1) % n].position;
        V2 ab = b - a;
        double t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0, 1.0);
        best = std::min(best, glm::length(p - (a + t * ab)));
    }
    // Stays at 1e300 when every segment was skipped.
    return best;
}

bool Track::inside(const V2& p) const
{
    bool in = false;
    const int n = count();
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const V2& a = samples[i].position;
        const V2& b = samples[j].position;
        // Counts crossings of a ray towards +x with the centreline. The two y tests treat a vertex
        // as belonging to one side only, so it is not counted twice, and they exclude horizontal
        // edges before the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

V2 Track::minCorner() const
{
    // Bounds the centreline only; callers must add the road's width themselves.
    V2 m(1e300);
    for (const TrackSample& s : samples)
        m = glm::min(m, s.position);
    return m;
}

V2 Track::maxCorner() const
{
    V2 m(-1e300);
    for (const TrackSample& s : samples)
        m = glm::max(m, s.position);
    return m;
}

namespace {

// A strip along the track between two lateral offsets; u across, v along.
Mesh strip(const Track& track, double fromLateral, double toLateral, double dropFrom, double dropTo,
           double uFrom, double uTo, double vPerUnit, double (*uShift)(const TrackSample&))
{
    Mesh mesh;
    const int n = track.count();
    for (int i = 0; i < n; ++i) {
        const TrackSample& s0 = track.samples[i];
        const TrackSample& s1 = track.samples[(i + 1) % n];
        double v0 = s0.distance * vPerUnit;
        // The next sample after the last has distance 0, and using it would squeeze the whole
        // lap's texture backwards into one quad.
        double v1 = (i + 1 == n ? track.length() : s1.distance) * vPerUnit;
        // The shift comes from the quad's first sample and applies to all four corners, so no quad
        // straddles two texture regions.
        double shift = uShift ? uShift(s0) : 0.0;
        auto corner = [&](int k, double lateral, double drop, double u, double v) {
            Vertex vx;
            vx.p = track.surface(k, lateral) - V3(0, 0, drop);
            vx.uv = V2(u + shift, v);
            return vx;
        };
        // left of the driving direction is fromLateral > toLateral, so the quad
        // a (i, from) b (i, to) c (i+1, to) d (i+1, from) is counter-clockwise
        // seen from above when from > to.
        Vertex a = corner(i, fromLateral, dropFrom, uFrom, v0);
        Vertex b = corner(i, toLateral, dropTo, uTo, v0);
        Vertex c = corner(i + 1, toLateral, dropTo, uTo, v1);
        Vertex d = corner(i + 1, fromLateral, dropFrom, uFrom, v1);
        V3 normal = faceNormal(a.p, b.p, c.p);
        // Catches offsets passed in the wrong order, and bends so tight that the inner edge folds
        // back on itself.
        if (normal.z < 0.0)
            throw std::runtime_error("track strip faces down");
        a.n = b.n = c.n = d.n = normal;
        mesh.quad(a, b, c, d);
    }
    return mesh;
}

// Straights get a curvature of exactly zero in the constructor, so the comparison needs no
// tolerance.
double kerbRegion(const TrackSample& s) { return std::abs(s.curvature) > 0.0 ? 0.0 : 0.5; }

}  // namespace

Mesh Track::roadMesh() const
{
    // Two strips so that the crown line carries its own normals; u runs from
    // the left edge (0) to the right edge (1).
    Mesh left = strip(*this, halfWidth, 0.0, 0.0, 0.0, 0.0, 0.5, 1.0 / 13.0, nullptr);
    Mesh right = strip(*this, 0.0, -halfWidth, 0.0, 0.0, 0.5, 1.0, 1.0 / 13.0, nullptr);
    left.append(right, M4(1.0));
    // Smooth the normals along the strip: each corner takes the average of
    // the faces that share its position.
    return left;
}

// The drop applies to the outer edge on both sides, while the inner edge meets the road at the
// same height.
Mesh Track::kerbMesh() const
{
    // Red and white in the curves (u 0..0.5), concrete on the straights (0.5..1).
    Mesh left = strip(*this, halfWidth + kerbWidth, halfWidth, kerbDrop, 0.0, 0.0, 0.5, 1.0 / 4.0, kerbRegion);
    Mesh right = strip(*this, -halfWidth, -halfWidth - kerbWidth, 0.0, kerbDrop, 0.0, 0.5, 1.0 / 4.0, kerbRegion);
    left.append(right, M4(1.0));
    return left;
}
