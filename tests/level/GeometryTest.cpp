// Placement rules the game relies on: the sun's shadow frustum, the sky box
// and the far plane, where the snail starts, and where the HUD sits. (How the
// camera looks is checked with the real update in FollowCameraTest.cpp.)
#include <algorithm>
#include <cmath>
#include <map>
#include <gtest/gtest.h>

#include "game/HudTexts.h"
#include "render/FlatCover.h"
#include "level/LoadedLevel.h"
#include "level/TrackFactsFile.h"

using namespace level;

namespace {

// Below this the snail has fallen off and the race restarts.
constexpr float fallenGround = -3.9f;

const LoadedLevel& shipped()
{
    static LoadedLevel level;
    return level;
}

// Every point the snail can drive on: road, kerbs and land above the fall
// limit, found by material (each track names its own objects).
std::vector<Vec3> drivablePoints(const LoadedLevel& level = shipped())
{
    std::vector<Vec3> points;
    for (const char* material : {"track", "randstein", "wiese", "strand"}) {
        int found = 0;
        for (const auto& o : level.objects) {
            if (o->materialName != material)
                continue;
            ++found;
            for (const auto& t : LoadedLevel::worldTriangles(*o))
                for (const Vec3& p : t)
                    if (p.z > fallenGround)
                        points.push_back(p);
        }
        if (found == 0)
            ADD_FAILURE() << "no " << material << " object";
    }
    return points;
}

// Every shipped track by file stem, loaded once.
const std::map<std::string, std::unique_ptr<LoadedLevel>>& everyTrack()
{
    static const std::map<std::string, std::unique_ptr<LoadedLevel>> tracks = [] {
        std::map<std::string, std::unique_ptr<LoadedLevel>> loaded;
        for (const std::string& stem : trackStems())
            loaded[stem] = std::make_unique<LoadedLevel>("Scene/" + stem + ".scene");
        return loaded;
    }();
    return tracks;
}

// Height of the road under (x, y), or NaN off the road.
float roadHeight(float x, float y)
{
    for (const auto& t : LoadedLevel::worldTriangles(*shipped().find("track"))) {
        Vec2 a(t[0]), b(t[1]), c(t[2]), p(x, y);
        float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        float l0 = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / d;
        float l1 = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / d;
        float l2 = 1.0f - l0 - l1;
        if (l0 >= 0 && l1 >= 0 && l2 >= 0)
            return l0 * t[0].z + l1 * t[1].z + l2 * t[2].z;
    }
    return std::nanf("");
}

}  // namespace

TEST(LevelGeometry, SunShadowFrustumCoversEverythingDrivable)
{
    Light sun = *shipped().light("sun");
    sun.computeMatrices(4.0f / 3.0f);
    Mat4 toClip = sun.lightProjectionMatrix * sun.lightMatrix;
    std::vector<Vec3> points = drivablePoints();
    ASSERT_GT(points.size(), 1000u);
    int outside = 0;
    for (const Vec3& ground : points)
        for (float lift : {0.0f, 2.0f}) {  // the ground and a snail standing on it
            Vec4 c = toClip * Vec4(ground + Vec3(0, 0, lift), 1.0f);
            bool in = c.w > 0 && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
            if (!in && ++outside <= 5)
                ADD_FAILURE() << "outside the sun's frustum: " << ground.x << " " << ground.y << " " << ground.z;
        }
    EXPECT_EQ(outside, 0);
}

// A redraw of part of the sun's map draws the sea first instead of clearing
// what lies under it; a sea with a gap or a bend would cost the clear again.
TEST(LevelGeometry, TheSeaTilesAnOutlineAroundEverythingDrivableOnEveryTrack)
{
    for (const auto& [stem, track] : everyTrack()) {
        SCOPED_TRACE(stem);
        const GraficObject& sea = *track->find("meer");
        const std::vector<Vec3> outline = tiledConvexOutline(sea.vertices, sea.faces);
        ASSERT_GE(outline.size(), 3u) << "the sea is not one flat tiling of its outline";
        for (const Vec3& p : drivablePoints(*track)) {
            int leftOf = 0;  // the edges p lies left of; inside: all or none, whichever way the outline runs
            for (size_t i = 0; i < outline.size(); ++i) {
                const Vec2 a(outline[i]), b(outline[(i + 1) % outline.size()]);
                leftOf += (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) > 0.0f;
            }
            ASSERT_TRUE(leftOf == 0 || leftOf == int(outline.size())) << "beyond the sea: " << p.x << " " << p.y;
        }
    }
}

TEST(LevelGeometry, SkyBoxSurroundsEveryTrackWithinTheFarPlane)
{
    for (const auto& [stem, track] : everyTrack()) {
        SCOPED_TRACE(stem);
        const GraficObject& sky = *track->find("skybox");
        Vec3 low(1e9f), high(-1e9f);
        for (const Vec3& v : sky.vertices) {
            low = glm::min(low, v);
            high = glm::max(high, v);
        }
        std::vector<Vec3> points = drivablePoints(*track);
        for (const Vec3& p : points)
            ASSERT_TRUE(glm::all(glm::greaterThan(p, low)) && glm::all(glm::lessThan(p, high)))
                << "outside the sky box: " << p.x << " " << p.y << " " << p.z;
        // The follow camera, 5 units behind the snail, looks about level: the
        // walls where the sky meets the sea must lie within the far plane (400).
        float farthest = 0.0f;
        for (const Vec3& p : points)
            for (float x : {low.x, high.x})
                for (float y : {low.y, high.y})
                    farthest = std::max(farthest, glm::length(Vec2(x, y) - Vec2(p)) + 5.0f);
        EXPECT_LT(farthest, 400.0f);
    }
}

TEST(LevelGeometry, SnailStartsOnTheRoadJustBeforeTheFinishLine)
{
    const GraficObject& player = *shipped().find("player");
    // The lap counts when crossing the finish line toward -x.
    const TrackFacts facts = readFacts("track1");
    ASSERT_EQ(facts.finish.size(), 1u);
    const float finishLineX = facts.finish[0].a.x;
    const float finishLineMinY = std::min(facts.finish[0].a.y, facts.finish[0].b.y);
    const float finishLineMaxY = std::max(facts.finish[0].a.y, facts.finish[0].b.y);
    EXPECT_GT(player.position.x, finishLineX + 2.0f);
    EXPECT_LT(player.position.x, finishLineX + 15.0f);
    EXPECT_GT(player.position.y, finishLineMinY + 1.0f);
    EXPECT_LT(player.position.y, finishLineMaxY - 1.0f);
    // The scene position is the ground contact: the chassis is put there.
    float road = roadHeight(player.position.x, player.position.y);
    ASSERT_FALSE(std::isnan(road)) << "the snail does not start on the road";
    EXPECT_NEAR(player.position.z, road, 0.05f);
    // The road ahead (toward -x) reaches across the finish line.
    EXPECT_FALSE(std::isnan(roadHeight(-5.0f, player.position.y)));
    EXPECT_EQ(player.orientation, Quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(player.size, Vec3(1.0f));
}

TEST(LevelGeometry, PlacementsAgreeBetweenAnglesAndQuaternion)
{
    // finish builds the model matrix from the angles, rebuilds use the quaternion.
    for (const auto& o : shipped().objects) {
        Mat4 fromAngles = glm::translate(Mat4(1.0f), o->position);
        fromAngles = rotateDegrees(fromAngles, o->rotation.z, Vec3(0, 0, 1));
        fromAngles = rotateDegrees(fromAngles, o->rotation.y, Vec3(0, 1, 0));
        fromAngles = rotateDegrees(fromAngles, o->rotation.x, Vec3(1, 0, 0));
        fromAngles = glm::scale(fromAngles, o->size);
        Mat4 fromQuaternion = LoadedLevel::placement(*o);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR(fromAngles[c][r], fromQuaternion[c][r], 1e-4f) << o->name;
        EXPECT_NE(o->size.x * o->size.y * o->size.z, 0.0f) << o->name << " collapses to nothing";
    }
}

TEST(LevelGeometry, HudSitsOnScreenClearOfTheTexts)
{
    // Text boxes: position, character count; 0.084 per character, 0.09 up and down.
    struct Box {
        float x, y;
        int chars;
    };
    auto at = [](HudTextIndex k, int chars) { return Box{hudTexts[k].x, hudTexts[k].y, chars}; };
    // The widest each shows: lap time, lap, best lap, FPS, object count, a status message.
    const Box texts[] = {at(TimeText, 14), at(LapText, 9),   at(BestLapText, 18),
                         at(FpsText, 12),  {objectCountX, objectCountY, 16}, {-0.7f, hudTexts[MessageText].y, 24},
                         at(RecordText, 16)};
    // "Rekord: MM:SS:HH" shares the screen with every other text.
    const Box& record = texts[std::size(texts) - 1];
    for (const Box& b : texts) {
        if (&b == &record)
            continue;
        const bool apartAcross = record.x + 0.084f * record.chars <= b.x || b.x + 0.084f * b.chars <= record.x;
        EXPECT_TRUE(apartAcross || std::abs(record.y - b.y) >= 0.18f) << "the record text overlaps the text at " << b.x
                                                                        << ", " << b.y;
    }
    float depth[4];
    int k = 0;
    for (const char* name : {"hud_back", "hud_skala", "hud_turbo", "hud_zeiger"}) {
        const GraficObject& piece = *shipped().find(name);
        depth[k++] = piece.position.z;
        for (const auto& t : LoadedLevel::worldTriangles(piece))
            for (const Vec3& p : t) {
                EXPECT_LE(std::abs(p.x), 4.0f / 3.0f) << name;
                EXPECT_LE(std::abs(p.y), 1.0f) << name;
                for (const Box& b : texts) {
                    bool inside = p.x > b.x && p.x < b.x + 0.084f * b.chars && std::abs(p.y - b.y) < 0.09f;
                    EXPECT_FALSE(inside) << name << " under a text at " << b.x << ", " << b.y;
                }
            }
    }
    EXPECT_LT(depth[3], depth[1]) << "the needle must be in front of the dial";
    EXPECT_LT(depth[2], depth[0]) << "the turbo bar must be in front of its plate";
    // The bar grows from its own y = 0.
    float lowest = 1e9f;
    for (const Vec3& v : shipped().find("hud_turbo")->vertices)
        lowest = std::min(lowest, v.y);
    EXPECT_EQ(lowest, 0.0f);
}
