#include "Snail.h"

#include <algorithm>
#include <cmath>

#include "Shapes.h"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double sole = -0.9;

// Texture regions of snail.tga.
const V2 skinLow(0.01, 0.01), skinHigh(0.49, 0.49);
const V2 shellLow(0.51, 0.01), shellHigh(0.99, 0.49);
const V2 eyeLow(0.05, 0.55), eyeHigh(0.45, 0.95);
const V2 pupilLow(0.55, 0.55), pupilHigh(0.95, 0.95);

double smooth(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

V2 inRegion(const V2& low, const V2& high, double u, double v) { return low + (high - low) * V2(u, v); }

// The soft body: elliptic sections on a flat sole, pointed tail, rising
// toward the head.
Mesh body()
{
    const int along = 24, around = 12;
    auto section = [](double t, double& y, double& halfWidth, double& height) {
        y = -1.6 + 2.8 * t;
        // a slim pointed tail, a rounded front
        double tail = std::pow(smooth(t / 0.55), 0.8);
        double front = t < 0.85 ? 1.0 : std::sqrt(std::max(0.0, 1.0 - std::pow((t - 0.85) / 0.15, 2.0)));
        halfWidth = 0.44 * tail * front + 0.01;
        height = (0.1 + 0.42 * t) * tail * front + 0.02;
    };
    auto vertex = [&](int i, int k) {
        double t = double(i) / along, y, a, b;
        section(t, y, a, b);
        double phi = pi * k / around;  // 0: right side of the sole, pi: left side
        V3 p(a * std::cos(phi), y, sole + b * std::sin(phi));
        V3 n = glm::normalize(V3(std::cos(phi) / std::max(a, 0.05), 0.0, std::sin(phi) / std::max(b, 0.05)));
        return Vertex{p, inRegion(skinLow, skinHigh, t, 0.15 + 0.85 * std::sin(phi)), n};
    };
    Mesh mesh;
    for (int i = 0; i < along; ++i) {
        for (int k = 0; k < around; ++k)
            mesh.quad(vertex(i, k), vertex(i + 1, k), vertex(i + 1, k + 1), vertex(i, k + 1));
        // the sole
        Vertex a = vertex(i, 0), b = vertex(i, around), c = vertex(i + 1, around), d = vertex(i + 1, 0);
        for (Vertex* v : {&a, &b, &c, &d})
            v->n = V3(0, 0, -1);
        mesh.quad(a, b, c, d);
    }
    return mesh;
}

Mesh head()
{
    Mesh mesh;
    mesh.append(sphere(2, skinLow, skinHigh), translation(V3(0, 1.12, -0.42)) * scaling(V3(0.34, 0.36, 0.32)));
    for (double side : {-1.0, 1.0}) {
        // eye stalks lean outward and forward, eyes on top looking ahead
        M4 stalk = translation(V3(side * 0.13, 1.2, -0.25)) * rotationY(side * 18.0) * rotationX(-22.0);
        mesh.append(prism(0.045, 0.035, 0.0, 0.62, 6, skinLow, skinHigh), stalk);
        V3 tip = V3(stalk * glm::dvec4(0, 0, 0.66, 1));
        mesh.append(sphere(1, eyeLow, eyeHigh), translation(tip) * scaling(V3(0.12)));
        mesh.append(sphere(1, pupilLow, pupilHigh), translation(tip + V3(side * 0.01, 0.08, 0.01)) * scaling(V3(0.06)));
    }
    return mesh;
}

// A logarithmic spiral tube coiled about the x axis: the whorls shrink so
// that each one rests on the one outside it.
Mesh shell()
{
    const V3 centre(0.0, -0.35, 0.06);
    const double turns = 2.6, outer = 0.46, tube = 0.4;  // tube radius relative to the spiral radius
    const double shrink = std::log((1.0 + tube) / (1.0 - tube)) / (2.0 * pi);
    const int perTurn = 22, around = 12;
    const int steps = int(turns * perTurn);
    auto vertex = [&](int i, int k) {
        double theta = 2.0 * pi * i / perTurn;
        double r = outer * std::exp(-shrink * theta);
        double rho = tube * r;
        V3 radial(0.0, -std::sin(theta), -std::cos(theta));  // starts below the centre, winds over the back
        double phi = 2.0 * pi * k / around;
        V3 across = std::cos(phi) * radial + std::sin(phi) * V3(1, 0, 0);
        V3 p = centre + r * radial + V3(2.4 * rho * std::sin(phi), 0, 0) + rho * std::cos(phi) * radial;
        V3 n = glm::normalize(std::cos(phi) * radial + std::sin(phi) / 2.4 * V3(1, 0, 0));
        (void)across;
        return Vertex{p, inRegion(shellLow, shellHigh, double(k) / around, std::fmod(double(i) / perTurn, 1.0)), n};
    };
    Mesh mesh;
    for (int i = 0; i < steps; ++i) {
        for (int k = 0; k < around; ++k) {
            Vertex a = vertex(i, k), b = vertex(i, k + 1), c = vertex(i + 1, k + 1), d = vertex(i + 1, k);
            // the texture's v wraps once per turn; keep the last band continuous
            if ((i + 1) % perTurn == 0)
                c.uv.y = d.uv.y = shellHigh.y;
            mesh.quad(a, b, c, d);
        }
    }
    return mesh;
}

}  // namespace

Mesh snailMesh()
{
    Mesh mesh = body();
    mesh.append(head(), M4(1.0));
    // Turned a little so that the coil shows from behind, as on a real
    // (right-handed) snail shell.
    mesh.append(shell(), translation(V3(0.0, -0.35, 0.0)) * rotationZ(-28.0) * translation(V3(0.0, 0.35, 0.0)));
    return mesh;
}
