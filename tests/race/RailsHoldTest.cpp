// A guard rail is a wall: driven into at full speed with the turbo, steered
// into from the middle of the road, or reversed into, the snail stays on the
// road's side of every rail of every track.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include "BulletVehicle/BulletVehicle.h"
#include "race/LoadRaceLevel.h"
#include "race/Race.h"
#include "race/RaceLevel.h"
#include "replay/ReplayFile.h"
#include "scene/ObjFile.h"
#include "scene/SceneFile.h"
#include "scene/TrackList.h"
#include "support/BuildPaths.h"
#include "support/TempDir.h"

namespace {

constexpr float railOffset = 10.0f;  // rails stand this far from the middle of the road
constexpr float runUp = 15.0f;

struct RailSpot {
    int segment;  // of the centre line
    float side;   // +1 left of the driving direction, -1 right
};

Vec2 flat(const Vec3& v) { return Vec2(v.x, v.y); }

bool segmentsCross(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d)
{
    auto side = [](const Vec2& p, const Vec2& q, const Vec2& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    return side(a, b, c) * side(a, b, d) < 0.0f && side(c, d, a) * side(c, d, b) < 0.0f;
}

float distanceToSegment(const Vec2& p, const Vec2& a, const Vec2& b)
{
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(p, a + t * ab);
}

// One track's rails as the drawn rail mesh has them, and a race to drive into them.
class TrackRails {
public:
    explicit TrackRails(const std::string& scenePath) : level(loadRaceLevel(scenePath)), line(*level->centreLine)
    {
        SceneFile scene(scenePath, true);
        for (const SceneObject& object : scene.readObjects())
            if (object.materialName == "leitplanke")
                readRails("Objects/" + object.mesh + ".obj");
    }

    // The middle of every unbroken run of rail, one spot per run.
    std::vector<RailSpot> spots() const
    {
        std::vector<RailSpot> found;
        for (int s = 0; s < 2; ++s) {
            // Runs start where a railed segment follows an unrailed one.
            int start = -1;
            for (int i = 0; i < line.size(); ++i)
                if (railed[line.wrap(i)][s] && !railed[line.wrap(i - 1)][s])
                    start = start < 0 ? i : start;
            if (start < 0)
                continue;
            for (int i = start; i < start + line.size();) {
                if (!railed[line.wrap(i)][s]) {
                    ++i;
                    continue;
                }
                int end = i;
                while (end < i + line.size() && railed[line.wrap(end)][s])
                    ++end;
                found.push_back({line.wrap((i + end) / 2), s ? 1.0f : -1.0f});
                i = end;
            }
        }
        return found;
    }

    Vec2 railPoint(int i, float side) const
    {
        const Vec2 along = glm::normalize(flat(line.at(i + 1)) - flat(line.at(i - 1)));
        return flat(line.at(i)) + side * railOffset * Vec2(-along.y, along.x);
    }

    bool crossesARail(const Vec2& from, const Vec2& to) const
    {
        for (const auto& [a, b] : segments)
            if (segmentsCross(from, to, a, b))
                return true;
        return false;
    }

    float distanceToRail(const Vec2& p) const
    {
        float nearest = 1e9f;
        for (const auto& [a, b] : segments)
            nearest = std::min(nearest, distanceToSegment(p, a, b));
        return nearest;
    }

    std::shared_ptr<const RaceLevel> level;
    const TrackLine& line;
    std::vector<std::pair<Vec2, Vec2>> segments;

private:
    // A rail point stands beside centre-line point i where the rail mesh has a corner.
    void readRails(const std::string& meshPath)
    {
        ObjFile mesh(meshPath, true);
        std::vector<Vec3> vertices(size_t(mesh.vertexCount)), normals(size_t(mesh.normalCount));
        std::vector<Vec2> uvs(size_t(mesh.uvCount));
        std::vector<ObjFace> faces(size_t(mesh.faceCount));
        mesh.read(vertices, normals, uvs, faces);
        railed.assign(size_t(line.size()), {false, false});
        for (const Vec3& v : vertices) {
            const int i = project(line, v).segment;
            for (int k : {i, i + 1})
                for (int s = 0; s < 2; ++s)
                    if (glm::distance(flat(v), railPoint(k, s ? 1.0f : -1.0f)) < 0.1f)
                        railed[size_t(line.wrap(k))][s] = true;
        }
        for (int i = 0; i < line.size(); ++i)
            for (int s = 0; s < 2; ++s)
                if (railed[size_t(i)][s] && railed[size_t(line.wrap(i + 1))][s])
                    segments.push_back({railPoint(i, s ? 1.0f : -1.0f), railPoint(i + 1, s ? 1.0f : -1.0f)});
    }

    std::vector<std::array<bool, 2>> railed;
};

// The ground under (x, y) in scene axes: the highest surface below `from`.
float groundBelow(Race& race, const Vec2& p, float from)
{
    const btVector3 top(p.x, from, -p.y), bottom(p.x, -100.0f, -p.y);
    btCollisionWorld::ClosestRayResultCallback ray(top, bottom);
    race.vehicle->getDynamicsWorld()->rayTest(top, bottom, ray);
    return ray.hasHit() ? float(ray.m_hitPointWorld.y()) : 0.0f;
}

// Puts the snail on the road at p, facing heading, moving forward (or
// backward, for a negative speed) at kmh, with a full turbo.
void place(Race& race, const TrackLine& line, const Vec2& p, const Vec2& heading, float kmh)
{
    const Vec2 d = glm::normalize(heading);
    const float road = line.at(project(line, Vec3(p, 0.0f)).segment).z;
    btTransform pose;
    pose.setRotation(btQuaternion(btVector3(0, 1, 0), std::atan2(d.x, -d.y)));
    pose.setOrigin(btVector3(p.x, groundBelow(race, p, road + 3.0f) + 0.05f, -p.y));
    race.vehicle->placeChassis(pose);
    race.vehicle->chassisBody->setLinearVelocity(btVector3(d.x, 0.0f, -d.y) * (kmh / 3.6f));
    race.turboReserve = 1.0;
    race.turboLocked = false;
    race.restartPending = false;
}

struct Manoeuvre {
    const char* what;
    // Where the snail starts, which way it faces and how fast, for the rail
    // at `target` that runs `along` the road with its outside `outward`.
    float degrees;  // between the road and the heading, towards the rail
    float kmh;
    bool fromTheMiddle;  // starts on the middle of the road, a little way before
    bool backwards;      // the tail points at the rail and the snail reverses
    bool steer;          // steers towards the rail all the way
    bool turbo;
    double seconds;
};

const Manoeuvre manoeuvres[] = {
    {"full throttle and turbo, 15 degrees", 15.0f, 130.0f, false, false, false, true, 3.0},
    {"full throttle and turbo, 40 degrees", 40.0f, 130.0f, false, false, false, true, 3.0},
    {"full throttle and turbo, head on", 90.0f, 130.0f, false, false, false, true, 2.0},
    {"steering into it from the middle", 0.0f, 110.0f, true, false, true, true, 4.0},
    {"reversing into it", 35.0f, 0.0f, false, true, false, false, 6.0},
};

}  // namespace

TEST(RailsHold, NoRunIntoAnyRailOfAnyTrackEndsBeyondIt)
{
    ScopedChdir inGameFolder{sourceFolder()};
    const std::vector<TrackEntry> tracks = listTracks();
    ASSERT_FALSE(tracks.empty());
    for (const TrackEntry& track : tracks) {
        SCOPED_TRACE(track.file);
        const TrackRails rails(track.scenePath);
        const std::vector<RailSpot> spots = rails.spots();
        ASSERT_GE(spots.size(), 3u) << "the rails were not found";
        const TrackLine& line = rails.line;
        for (const RailSpot& spot : spots) {
            // A short rail in a bend can be missed by one run or another, not by all.
            float reached = 1e9f;
            for (const Manoeuvre& m : manoeuvres) {
                SCOPED_TRACE("rail at segment " + std::to_string(spot.segment) + (spot.side > 0 ? " left, " : " right, ") +
                             m.what);
                const Vec2 along = flat(line.direction(spot.segment));
                const Vec2 outward = spot.side * Vec2(-along.y, along.x);
                const Vec2 target = rails.railPoint(spot.segment, spot.side);
                const float a = glm::radians(m.degrees);
                const Vec2 heading = std::cos(a) * along + std::sin(a) * outward;
                Vec2 start = m.fromTheMiddle ? flat(line.at(spot.segment - 12)) : target - runUp * heading;
                // A shallow run-up in a bend would begin beyond the rail: it begins on the road.
                while (project(line, Vec3(start, 0.0f)).distance > line.halfWidth - 1.0f)
                    start -= 0.1f * outward;

                Race race(rails.level);
                raceTick(race, TickInput{});  // the start's own restart
                place(race, line, start, m.backwards ? -heading : (m.fromTheMiddle ? along : heading), m.kmh);
                TickInput in;
                in.up = !m.backwards;
                in.down = m.backwards;
                in.turbo = m.turbo;
                const bool steerLeft = spot.side > 0;
                in.left = m.steer && steerLeft;
                in.right = m.steer && !steerLeft;
                Vec2 before = start;
                float closest = 1e9f;
                for (int tick = 0; tick < int(m.seconds * 60.0); ++tick) {
                    const TickReport report = raceTick(race, in);
                    // Back on the road, or off the island past a rail's end: the run is over.
                    if (report.rescued || report.restarted || report.fell)
                        break;
                    const Vec2 now = flat(race.lastPlayerPosition);
                    ASSERT_FALSE(rails.crossesARail(before, now)) << "through the rail after " << tick << " ticks, at "
                                                                  << now.x << " " << now.y;
                    closest = std::min(closest, rails.distanceToRail(now));
                    before = now;
                }
                reached = std::min(reached, closest);
            }
            // Touching: the wall stands 0.3 before the rail, the snail's nose 1.5 before its middle.
            EXPECT_LT(reached, 2.0f) << "no run reached the rail at segment " << spot.segment;
        }
    }
}

// Three drives of the real game under Xvfb, recorded with --record: full
// throttle from the start with the first two seconds of turbo and no
// steering, straight on into the first bend. Each slides along the outer
// rail's wall on the verge and goes on along the road.
TEST(RailsHold, LiveDrivesStraightIntoTheFirstBendStayOnTheRoadsSideOfTheRail)
{
    ScopedChdir inGameFolder{sourceFolder()};
    const TrackRails rails("Scene/track1.scene");
    for (const char* file : {"rails-live-1.krr", "rails-live-2.krr", "rails-live-3.krr"}) {
        SCOPED_TRACE(file);
        Replay run;
        std::string message;
        ASSERT_TRUE(readReplayFile(std::string("tests/data/replays/") + file, run, message)) << message;
        Race race(rails.level);
        Vec2 before = flat(race.lastPlayerPosition);
        float farthest = 0.0f;
        for (size_t tick = 0; tick < run.ticks.size(); ++tick) {
            const TickReport report = raceTick(race, run.ticks[tick]);
            ASSERT_FALSE(report.restarted && tick > 0) << "off the island after " << tick << " ticks";
            const Vec2 now = flat(race.lastPlayerPosition);
            ASSERT_FALSE(rails.crossesARail(before, now)) << "through the rail after " << tick << " ticks";
            farthest = std::max(farthest, project(rails.line, Vec3(now, 0.0f)).distance);
            before = now;
        }
        // The wall stands 0.3 before the rail at 10 from the middle.
        EXPECT_LT(farthest, 9.7f);
        EXPECT_GT(farthest, rails.line.halfWidth) << "the drive never left the road: it tests nothing";
    }
}
