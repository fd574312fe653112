#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "Math.h"
#include "gl/TgaImage.h"
#include "level/LoadedLevel.h"

namespace level {

// The speedometer as the level generator painted it, read back from the
// shipped files: the dial's texture, the dial's rectangle and the needle's
// mesh. Gives where the needle must point for a speed without the game's own
// factor: the dial carries a mark every 5 km/h from 0 to 200, clockwise, and
// the widest gap between two marks lies between 200 and 0.
class DialMarks {
public:
    explicit DialMarks(const LoadedLevel& shipped)
    {
        const GraficObject& dial = *shipped.find("hud_skala");
        const GraficObject& needle = *shipped.find("hud_zeiger");
        centreOffset = Vec2(needle.position - dial.position);
        readRectangle(dial);
        readTexture("Textures/" + dial.material.textureNames[1]);
        findMarks();
    }

    // Direction (radians, counter-clockwise from +x, about the needle's hub)
    // in which the dial shows `kmh`, interpolated between its marks.
    float angleFor(float kmh) const
    {
        const float step = kmh / 5.0f;
        const int below = std::clamp(int(std::floor(step)), 0, int(marks.size()) - 2);
        return marks[below] + (step - float(below)) * (marks[below + 1] - marks[below]);
    }

    // Mean angle between neighbouring marks, for a tolerance.
    float markSpacing() const { return (marks.front() - marks.back()) / float(marks.size() - 1); }

    // Direction of the needle's tip at rest (its mesh as modelled), radians.
    float restAngle(const GraficObject& needle) const
    {
        Vec2 tip(0.0f);
        for (const Vec3& v : needle.vertices)
            if (glm::length(Vec2(v)) > glm::length(tip))
                tip = Vec2(v);
        return std::atan2(tip.y, tip.x);
    }

    std::vector<float> marks;  // angles of the mark centres, 0 km/h first
    std::string problem;       // why the marks could not be read, if so

private:
    void readRectangle(const GraficObject& dial)
    {
        lowCorner = Vec2(1e9f), highCorner = Vec2(-1e9f);
        for (const ObjFace& face : dial.faces)
            for (int k = 0; k < 3; ++k) {
                const Vec2 p(dial.vertices[face[3 * k] - 1]);
                const Vec2 uv = dial.uvs[face[3 * k + 1] - 1];
                if (p.x <= lowCorner.x && p.y <= lowCorner.y)
                    lowCorner = p, lowUv = uv;
                if (p.x >= highCorner.x && p.y >= highCorner.y)
                    highCorner = p, highUv = uv;
            }
    }

    void readTexture(const std::string& file)
    {
        const std::string bytes = readBytes(sourceDir() / file);
        if (!decodeTga(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), largestTextureSide, image))
            problem = file + " could not be decoded";
    }

    // Brightest channel of the texel under a point in the needle's hub coordinates.
    int brightness(const Vec2& aroundHub) const
    {
        const Vec2 p = aroundHub + centreOffset;
        const Vec2 uv = lowUv + (p - lowCorner) / (highCorner - lowCorner) * (highUv - lowUv);
        const int x = std::clamp(int(uv.x * image.width), 0, image.width - 1);
        const int y = std::clamp(int(uv.y * image.height), 0, image.height - 1);  // rows bottom-up, like uv.y
        const unsigned char* texel = &image.pixels[(size_t(y) * image.width + x) * image.bytesPerPixel];
        return *std::max_element(texel, texel + std::min(image.bytesPerPixel, 3));
    }

    // Walks a circle just inside the rim, where every mark starts, and keeps
    // the centre of each bright run.
    void findMarks()
    {
        if (!problem.empty())
            return;
        const float radius = 0.92f * std::min(highCorner.x - lowCorner.x, highCorner.y - lowCorner.y) / 2.0f;
        const int steps = 7200;
        std::vector<bool> bright(steps);
        for (int i = 0; i < steps; ++i) {
            const float a = 2.0f * float(M_PI) * float(i) / float(steps);
            bright[i] = brightness(radius * Vec2(std::cos(a), std::sin(a))) > 180;
        }
        int start = 0;
        while (start < steps && bright[start])
            ++start;  // begin outside a run
        std::vector<float> centres;
        for (int i = 0; i < steps;) {
            const int at = (start + i) % steps;
            if (!bright[at]) {
                ++i;
                continue;
            }
            int length = 0;
            while (i < steps && bright[(start + i) % steps])
                ++i, ++length;
            centres.push_back(2.0f * float(M_PI) * (float(at) + float(length - 1) / 2.0f) / float(steps));
        }
        if (centres.size() != 41) {
            problem = "found " + std::to_string(centres.size()) + " marks instead of 41";
            return;
        }
        // Counter-clockwise, the widest gap starts at the 0 km/h mark; the
        // scale runs clockwise from there.
        std::sort(centres.begin(), centres.end());
        size_t zero = 0;
        float widest = 0.0f;
        for (size_t k = 0; k < centres.size(); ++k) {
            const float next = k + 1 < centres.size() ? centres[k + 1] : centres[0] + 2.0f * float(M_PI);
            if (next - centres[k] > widest)
                widest = next - centres[k], zero = k;
        }
        for (size_t k = 0; k < centres.size(); ++k) {
            float a = centres[(zero + centres.size() - k) % centres.size()];
            if (!marks.empty())
                while (a > marks.back())
                    a -= 2.0f * float(M_PI);
            marks.push_back(a);
        }
    }

    Vec2 centreOffset{0.0f};
    Vec2 lowCorner, highCorner, lowUv, highUv;
    Image image;
};

}  // namespace level
