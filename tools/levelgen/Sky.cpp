/*
 * Builds a box-shaped sky as geometry plus one square picture painted to fit it. The mesh gives
 * each face a region of the texture, and the painter runs that mapping backwards: from texel to
 * point on the box, then to the direction from the eye, then to a colour. The two mappings must
 * change together, since they share only the box corners and the padding.
 */
#include "Sky.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"

namespace {

constexpr double pad = 8.0 / 1024.0;  // texels painted beyond each face's edge

Color skyColor(const V3& direction, const V3& sun)
{
    V3 d = glm::normalize(direction);
    double elevation = std::asin(std::clamp(d.z, -1.0, 1.0));
    Color horizon(0.74, 0.85, 0.95, 1.0), zenith(0.18, 0.42, 0.82, 1.0);
    double t = std::pow(smoothstep(-0.03, 1.2, elevation), 0.55);
    Color c = horizon + (zenith - horizon) * t;
    // Both powers below are even, so without the clamp a second sun would appear opposite the
    // first. The sun vector is used as given and must have unit length for the glow to peak at 1.
    double glow = std::max(0.0, glm::dot(d, sun));
    c += Color(1.0, 0.93, 0.75, 0.0) * (0.25 * std::pow(glow, 16.0) + 0.9 * std::pow(glow, 600.0));
    // Noise is sampled on the direction alone, so neighbouring faces get the same clouds along
    // their common edge.
    double cloud = fbm3(d.x * 2.6, d.y * 2.6, d.z * 5.0, 5, 1234);
    double detail = fbm3(d.x * 9.0, d.y * 9.0, d.z * 14.0, 3, 4321);
    double cover = smoothstep(0.5, 0.7, cloud) * smoothstep(0.01, 0.12, elevation);
    Color white = Color(0.98, 0.98, 1.0, 1.0) * (0.82 + 0.18 * detail);
    c = c + (white - c) * (0.92 * cover);
    c.a = 1.0;
    return c;
}

}  // namespace

Mesh SkyBox::mesh() const
{
    const double w = high.x - low.x, h = high.y - low.y, perimeter = 2.0 * (w + h);
    const double vLow = 0.5 + pad, vHigh = 1.0 - pad;
    // Walls in counter-clockwise order seen from above: south, east, north, west.
    const V2 corners[5] = {{low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}, {low.x, low.y}};
    Mesh mesh;
    double s = 0.0;
    for (int k = 0; k < 4; ++k) {
        V2 a = corners[k], b = corners[k + 1];
        double next = s + glm::length(b - a);
        // Walls share u by length: in a box 300 by 100 the perimeter is 800, so the south wall
        // ends at 0.375 and the east wall at 0.5.
        double u0 = s / perimeter, u1 = next / perimeter;
        // inward facing: end, start at the bottom, then start, end at the top
        mesh.flatQuad({V3(b, low.z), V2(u1, vLow), {}}, {V3(a, low.z), V2(u0, vLow), {}},
                      {V3(a, high.z), V2(u0, vHigh), {}}, {V3(b, high.z), V2(u1, vHigh), {}});
        s = next;
    }
    auto ceiling = [&](double x, double y) {
        return V2(pad + (x - low.x) / w * (0.5 - 2 * pad), pad + (y - low.y) / h * (0.5 - 2 * pad));
    };
    auto v = [&](double x, double y, double z, V2 uv) { return Vertex{V3(x, y, z), uv, {}}; };
    mesh.flatQuad(v(low.x, low.y, high.z, ceiling(low.x, low.y)), v(low.x, high.y, high.z, ceiling(low.x, high.y)),
                  v(high.x, high.y, high.z, ceiling(high.x, high.y)), v(high.x, low.y, high.z, ceiling(high.x, low.y)));
    V2 floorUv(0.75, 0.25);
    mesh.flatQuad(v(low.x, low.y, low.z, floorUv), v(high.x, low.y, low.z, floorUv),
                  v(high.x, high.y, low.z, floorUv), v(low.x, high.y, low.z, floorUv));
    return mesh;
}

Image SkyBox::texture() const
{
    const int size = 1024;
    const double w = high.x - low.x, h = high.y - low.y, perimeter = 2.0 * (w + h);
    Image image(size, size, 3);
    // Inverse of the walk in mesh(): with the same box, s = 350 lies 50 units up the east wall.
    auto wallPoint = [&](double s) {
        s = std::fmod(s + perimeter, perimeter);
        if (s < w)
            return V2(low.x + s, low.y);
        if (s < w + h)
            return V2(high.x, low.y + (s - w));
        if (s < 2 * w + h)
            return V2(high.x - (s - w - h), high.y);
        return V2(low.x, high.y - (s - 2 * w - h));
    };
    for (int y = 0; y < size; ++y) {
        double v = 1.0 - (y + 0.5) / size;
        for (int x = 0; x < size; ++x) {
            double u = (x + 0.5) / size;
            V3 point;
            if (v >= 0.5) {
                // In the padding this fraction leaves 0 to 1, which continues the wall past its
                // edge so that filtering there finds matching sky.
                double z = low.z + (v - 0.5 - pad) / (0.5 - 2 * pad) * (high.z - low.z);
                point = V3(wallPoint(u * perimeter), z);
            } else if (u < 0.5) {
                point = V3(low.x + (u - pad) / (0.5 - 2 * pad) * w, low.y + (v - pad) / (0.5 - 2 * pad) * h, high.z);
            } else {
                image.at(x, y) = Color(0.08, 0.25, 0.36, 1.0);
                continue;
            }
            image.at(x, y) = skyColor(point - eye, sunDirection);
        }
    }
    return image;
}
