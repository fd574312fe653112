// Every shipped track: its .strecke file (name, finish line, checkpoint
// gates, sun frustum, heading offset) read against its centre line, where
// the snail starts, the sun's frustum over its island, and the names of its
// own objects.
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <set>

#include "level/LoadedLevel.h"
#include "level/TrackFactsFile.h"
#include "rescue/TrackLineFile.h"

using namespace level;

namespace {

TrackLine centreLine(const std::string& stem)
{
    CaptureStreams quiet;
    TrackLineRead read = readTrackLine((sourceDir() / "Scene" / (stem + ".centre")).string());
    if (!read.line) {
        ADD_FAILURE() << stem << ": " << read.problem;
        return TrackLine{};
    }
    return *read.line;
}

float cross(Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; }

// Where a crossing meets the centre line: the arc length from the line's
// first point, the point, and the direction of travel there.
struct Meeting {
    float distance = 0.0f;
    Vec2 point{0.0f}, direction{0.0f};
    float height = 0.0f;
};

std::vector<Meeting> meetings(const TrackLine& line, const Crossing& c)
{
    std::vector<Meeting> found;
    float distance = 0.0f;
    for (int i = 0; i < line.size(); ++i) {
        const Vec2 p(line.at(i)), q(line.at(i + 1));
        const Vec2 along = q - p, across = c.b - c.a;
        const float denominator = cross(along, across);
        if (std::abs(denominator) > 1e-9f) {
            const float t = cross(c.a - p, across) / denominator;
            const float s = cross(c.a - p, along) / denominator;
            if (t >= 0.0f && t < 1.0f && s >= 0.0f && s <= 1.0f) {
                const float z = line.at(i).z + (line.at(i + 1).z - line.at(i).z) * t;
                found.push_back({distance + t * glm::length(along), p + t * along, glm::normalize(along), z});
            }
        }
        distance += glm::length(along);
    }
    return found;
}

float lapLength(const TrackLine& line)
{
    float length = 0.0f;
    for (int i = 0; i < line.size(); ++i)
        length += glm::length(Vec2(line.at(i + 1)) - Vec2(line.at(i)));
    return length;
}

// Distance from p to the centre line, leaving out the stretch within `skip`
// (arc length) of `distance`.
float distanceToOtherRoad(const TrackLine& line, Vec2 p, float distance, float skip)
{
    const float length = lapLength(line);
    float best = 1e9f, at = 0.0f;
    for (int i = 0; i < line.size(); ++i) {
        const Vec2 a(line.at(i)), b(line.at(i + 1));
        float apart = std::abs(at - distance);
        apart = std::min(apart, length - apart);
        at += glm::length(b - a);
        if (apart < skip)
            continue;
        const float t = glm::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        best = std::min(best, glm::length(p - (a + t * (b - a))));
    }
    return best;
}

}  // namespace

TEST(Tracks, EveryTrackHasItsCentreLineAndFactsAndAName)
{
    const std::vector<std::string> stems = trackStems();
    EXPECT_GE(stems.size(), 4u) << "track 1 and at least three more";
    std::set<std::string> names;
    for (const std::string& stem : stems) {
        EXPECT_TRUE(fs::exists(sourceDir() / "Scene" / (stem + ".centre"))) << stem;
        ASSERT_TRUE(fs::exists(sourceDir() / "Scene" / (stem + ".strecke"))) << stem;
        const std::string name = readFacts(stem).name;
        EXPECT_TRUE(names.insert(name).second) << stem << " has the name of another track: " << name;
    }
}

TEST(Tracks, TrackOneKeepsItsNumbers)
{
    // The records and the golden replay of track 1 were driven with these.
    const TrackFacts facts = readFacts("track1");
    EXPECT_EQ(facts.name, "Inselrunde");
    ASSERT_EQ(facts.finish.size(), 1u);
    EXPECT_EQ(facts.finish[0].a, Vec2(0.0f, -56.0f));
    EXPECT_EQ(facts.finish[0].b, Vec2(0.0f, -41.0f));
    EXPECT_EQ(facts.finish[0].z, 0.0f);
    ASSERT_EQ(facts.sun.size(), 1u);
    EXPECT_EQ(facts.sun[0], (std::vector<double>{75.0, 70.0, 288.0}));
    ASSERT_EQ(facts.heading.size(), 1u);
    EXPECT_EQ(facts.heading[0], std::vector<double>{88.0});
}

TEST(Tracks, FinishAndGatesCrossTheRoadOnceInDrivingOrderEvenlySpread)
{
    for (const std::string& stem : trackStems()) {
        SCOPED_TRACE(stem);
        const TrackFacts facts = readFacts(stem);
        const TrackLine line = centreLine(stem);
        ASSERT_GE(line.size(), 3) << "no centre line";
        ASSERT_EQ(facts.finish.size(), 1u);
        const float lap = lapLength(line);
        std::vector<Crossing> all = facts.finish;
        all.insert(all.end(), facts.gates.begin(), facts.gates.end());
        std::vector<float> fromFinish;
        for (size_t k = 0; k < all.size(); ++k) {
            const Crossing& c = all[k];
            const std::vector<Meeting> met = meetings(line, c);
            ASSERT_EQ(met.size(), 1u) << "line " << k << " (0: the finish) crosses the centre line " << met.size()
                                      << " times";
            const Meeting& m = met[0];
            // Left of a -> b is the driving direction.
            const Vec2 across = glm::normalize(c.b - c.a);
            EXPECT_GT(glm::dot(Vec2(-across.y, across.x), m.direction), 0.9f) << "line " << k << " is turned";
            EXPECT_NEAR(c.z, m.height, 0.05f) << "line " << k << " is not at the road's height";
            // Across the whole road, kerbs included, and no farther than the
            // margin; never onto another stretch of road.
            for (const Vec2& end : {c.a, c.b}) {
                EXPECT_GE(glm::length(end - m.point), line.halfWidth - 0.05f) << "line " << k << " ends on the road";
                EXPECT_LE(glm::length(end - m.point), line.halfWidth + 1.05f) << "line " << k << " reaches too far";
                EXPECT_GT(distanceToOtherRoad(line, end, m.distance, 25.0f), line.halfWidth)
                    << "line " << k << " reaches onto another stretch of road";
            }
            fromFinish.push_back(m.distance);
        }
        // Arc lengths from the finish line, in driving order, splitting the
        // lap into equal parts.
        const float finishAt = fromFinish[0];
        const float part = lap / float(all.size());
        for (size_t k = 1; k < all.size(); ++k) {
            const float along = std::fmod(fromFinish[k] - finishAt + lap, lap);
            EXPECT_NEAR(along, part * float(k), 1.0f) << "gate " << k << " of " << facts.gates.size();
        }
    }
}

TEST(Tracks, TheSnailStartsBeforeTheFinishLineFacingAlongTheRoadWithTheCameraBehind)
{
    for (const std::string& stem : trackStems()) {
        SCOPED_TRACE(stem);
        const LoadedLevel level("Scene/" + stem + ".scene");
        const GraficObject* player = level.find("player");
        ASSERT_NE(player, nullptr);
        const TrackFacts facts = readFacts(stem);
        ASSERT_EQ(facts.finish.size(), 1u);
        const Crossing& finish = facts.finish[0];
        const Vec2 at(player->position), across = glm::normalize(finish.b - finish.a);
        const Vec2 ahead(-across.y, across.x);
        // The game puts the snail down facing -x, unturned.
        EXPECT_NEAR(ahead.x, -1.0f, 1e-4f) << "the finish straight does not run toward -x";
        EXPECT_EQ(player->orientation, Quat(1.0f, 0.0f, 0.0f, 0.0f));
        const float before = glm::dot(Vec2(finish.a) - at, ahead);
        EXPECT_GT(before, 2.0f);
        EXPECT_LT(before, 15.0f);
        const float sideways = glm::dot(at - 0.5f * (finish.a + finish.b), across);
        EXPECT_LT(std::abs(sideways), 1.0f) << "the snail does not start in the middle of the road";
        const TrackLine line = centreLine(stem);
        ASSERT_GE(line.size(), 3);
        const LinePosition onLine = project(line, player->position);
        EXPECT_NEAR(player->position.z, line.at(onLine.segment).z, 0.1f) << "the snail is not on the road";
        EXPECT_GT(glm::dot(Vec2(line.direction(onLine.segment)), ahead), 0.999f);
        const Vec2 camera(level.camera.position);
        EXPECT_LT(glm::dot(camera - at, ahead), -2.0f) << "the camera is not behind the snail";
    }
}

TEST(Tracks, TheSunsFrustumTakesInEveryIsland)
{
    for (const std::string& stem : trackStems()) {
        SCOPED_TRACE(stem);
        const TrackFacts facts = readFacts(stem);
        ASSERT_EQ(facts.sun.size(), 1u);
        const LoadedLevel level("Scene/" + stem + ".scene");
        Light sun = *level.light("sun");
        sun.computeMatrices(4.0f / 3.0f);
        const std::vector<double>& frustum = facts.sun[0];
        const Mat4 toClip =
            perspectiveDegrees(float(frustum[0]), 4.0f / 3.0f, float(frustum[1]), float(frustum[2])) * sun.lightMatrix;
        int points = 0, outside = 0;
        for (const auto& object : level.objects) {
            const std::string& m = object->materialName;
            if (m != "track" && m != "randstein" && m != "wiese" && m != "strand")
                continue;
            for (const auto& t : LoadedLevel::worldTriangles(*object))
                for (const Vec3& ground : t)
                    for (float lift : {0.0f, 2.0f}) {  // the ground and a snail standing on it
                        if (ground.z < -3.9f)
                            continue;  // fallen: the race restarts
                        ++points;
                        const Vec4 c = toClip * Vec4(ground + Vec3(0, 0, lift), 1.0f);
                        const bool in = c.w > 0 && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
                        if (!in && ++outside <= 3)
                            ADD_FAILURE() << "outside the sun's frustum: " << ground.x << " " << ground.y << " "
                                          << ground.z;
                    }
        }
        EXPECT_GT(points, 2000);
        EXPECT_EQ(outside, 0);
    }
}

TEST(Tracks, OwnMeshesAreApartSharedOnesAlikeAndTheRoadIsTrack)
{
    // A track's road, land, rails, scenery and walls must not load another
    // track's mesh; the snail, the HUD, the sky and the sea are one file for
    // all. The road is found by its name, so on every track it is "track".
    const std::set<std::string> shared = {"schnecke", "hud", "skybox", "meer"};
    std::map<std::string, std::string> ownedBy;
    for (const std::string& stem : trackStems()) {
        const LoadedLevel level("Scene/" + stem + ".scene");
        int roads = 0;
        for (const auto& object : level.objects) {
            if (object->materialName == "track") {
                ++roads;
                EXPECT_EQ(object->name, "track") << stem;
            }
            if (shared.count(object->materialName))
                continue;
            auto [owner, fresh] = ownedBy.emplace(object->mesh(), stem);
            EXPECT_TRUE(fresh) << stem << " and " << owner->second << " both load " << object->mesh();
        }
        EXPECT_EQ(roads, 1) << stem << ": one road";
    }
}
