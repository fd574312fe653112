// Rails, rocks and the arch stop or deflect the snail: driven into them at
// top speed with the turbo, it never gets over a rail, is never thrown into
// the air, and is upright or rescued soon after.
#include <array>
#include <cstdio>
#include "rescue/ShippedLevel.h"

namespace {

constexpr float topSpeedKmh = 130.0f;  // Up and the turbo on the start straight
constexpr float railOffset = 10.0f;    // rails stand this far from the middle of the road
constexpr float runUp = 15.0f;
constexpr double watchSeconds = 3.0;
// A launch shows within this long of the first touch of the obstacle; later the
// snail may be rolling on, off an embankment for example.
constexpr double crashSeconds = 1.5;

struct Obstacle {
    Vec2 target;   // a point on it
    Vec2 along;    // the way it runs, seen from the road
    Vec2 outward;  // away from the road
};

bool segmentsCross(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d)
{
    auto side = [](const Vec2& p, const Vec2& q, const Vec2& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    return side(a, b, c) * side(a, b, d) < 0.0f && side(c, d, a) * side(c, d, b) < 0.0f;
}

class BarrierTest : public BarrierLevelTest {
protected:
    void setUpWithContext() override
    {
        BarrierLevelTest::setUpWithContext();
        findRails();
    }

    // The guard rails as drawn: a rail point stands beside centre-line point
    // i where the rail mesh has a corner.
    void findRails()
    {
        const GraficObject& rails = world->drawable(indexOf("leitplanke"));
        auto railPoint = [&](int i, float side) {
            const Vec2 along = glm::normalize(Vec2(line().at(i + 1)) - Vec2(line().at(i - 1)));
            return Vec2(line().at(i)) + side * railOffset * Vec2(-along.y, along.x);
        };
        std::vector<std::array<bool, 2>> railed(line().size(), {false, false});
        for (const Vec3& v : rails.vertices) {
            const Vec3 p = Vec3(rails.modelMatrix * Vec4(v, 1.0f));
            const int i = project(line(), p).segment;
            for (int k : {i, i + 1})
                for (int s = 0; s < 2; ++s)
                    if (glm::distance(Vec2(p), railPoint(k, s ? 1.0f : -1.0f)) < 0.1f)
                        railed[line().wrap(k)][s] = true;
        }
        for (int i = 0; i < line().size(); ++i)
            for (int s = 0; s < 2; ++s)
                if (railed[i][s] && railed[line().wrap(i + 1)][s])
                    railSegments.push_back({railPoint(i, s ? 1.0f : -1.0f), railPoint(i + 1, s ? 1.0f : -1.0f)});
        ASSERT_GT(railSegments.size(), 100u) << "the rails were not found";
    }

    bool crossesARail(const Vec2& from, const Vec2& to) const
    {
        for (const auto& [a, b] : railSegments)
            if (segmentsCross(from, to, a, b))
                return true;
        return false;
    }

    std::vector<std::pair<Vec2, Vec2>> railSegments;

    // The rail at centre-line point i on the side (+1 left, -1 right).
    Obstacle rail(int i, float side) const
    {
        const Vec2 along = Vec2(line().direction(i));
        const Vec2 left(-along.y, along.x);
        return {Vec2(line().at(i)) + side * railOffset * left, along, side * left};
    }

    // The point of the rocks nearest to the road.
    Obstacle nearestRock() const
    {
        const GraficObject& rocks = world->drawable(indexOf("felsen"));
        Vec2 best(0.0f);
        float bestDistance = 1e9f;
        for (const Vec3& v : rocks.vertices) {
            const Vec3 p = Vec3(rocks.modelMatrix * Vec4(v, 1.0f));
            const float d = project(line(), p).distance;
            if (d < bestDistance) {
                bestDistance = d;
                best = Vec2(p);
            }
        }
        const LinePosition at = project(line(), Vec3(best, 0.0f));
        const Vec2 nearest = glm::mix(Vec2(line().at(at.segment)), Vec2(line().at(at.segment + 1)), at.along);
        const Vec2 outward = glm::normalize(best - nearest);
        return {best, Vec2(line().direction(at.segment)), outward};
    }

    int32_t indexOf(const std::string& name) const
    {
        for (int32_t i = 0; i < world->drawableCount; ++i)
            if (world->drawable(i).getName() == name)
                return i;
        return -1;
    }

    // Whether the body touches a steep surface: a wall, a rock, a pillar.
    bool touchingAWall() const
    {
        btDispatcher& contacts = *world->vehicle->getDynamicsWorld()->getDispatcher();
        for (int m = 0; m < contacts.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *contacts.getManifoldByIndexInternal(m);
            if (manifold.getBody0() != &chassis() && manifold.getBody1() != &chassis())
                continue;
            for (int k = 0; k < manifold.getNumContacts(); ++k) {
                const btManifoldPoint& contact = manifold.getContactPoint(k);
                if (contact.getDistance() < 0.05f && std::fabs(contact.m_normalWorldOnB.y()) < 0.5f)
                    return true;
            }
        }
        return false;
    }

    struct Outcome {
        float highest = 0.0f;         // largest clearance under the body
        bool hit = false;             // it met a wall, a rock or a pillar
        float highestInCrash = 0.0f;  // largest clearance in the second after it first did
        bool overARail = false;
        double longestLying = 0.0;    // on its side or back without a rescue, seconds
        float endClearance = 0.0f;    // where it came to lie, or stood just before a rescue
        float impactKmh = 0.0f;
    };

    Outcome crashInto(const Obstacle& o, float degrees)
    {
        const float a = glm::radians(degrees);
        const Vec2 heading = std::cos(a) * o.along + std::sin(a) * o.outward;
        // At a shallow angle in a bend the run-up would begin beyond the
        // rail, or inside its wall: it begins on the road instead.
        Vec2 start = o.target - runUp * heading;
        while (project(line(), Vec3(start, 0.0f)).distance > line().halfWidth - 1.0f)
            start -= 0.1f * o.outward;
        place(start, heading, topSpeedKmh);
        input.hold(GLFW_KEY_UP);
        input.hold(GLFW_KEY_LEFT_CONTROL);
        const int rescuesBefore = world->rescue.count;
        Outcome out;
        Vec2 before = Vec2(middle());
        // Hands off the keys once the snail is there: what follows is the crash's doing.
        const double impact = runUp / (topSpeedKmh / 3.6f);
        double lyingFor = 0.0;
        bool lying = false;
        double hitAt = 0.0;
        for (double t = 0.0; t < impact + watchSeconds; t += tick) {
            if (t >= impact)
                input.held.clear();
            frame();
            if (world->rescue.count != rescuesBefore)
                return out;  // back on the road
            out.endClearance = clearance();
            out.highest = std::max(out.highest, out.endClearance);
            if (!out.hit && touchingAWall()) {
                out.hit = true;
                hitAt = t;
            }
            if (out.hit && t - hitAt <= crashSeconds)
                out.highestInCrash = std::max(out.highestInCrash, out.endClearance);
            out.overARail = out.overARail || crossesARail(before, Vec2(middle()));
            before = Vec2(middle());
            lying = up().z < 0.5f || (lying && up().z < 0.866f);
            lyingFor = lying ? lyingFor + tick : 0.0;
            out.longestLying = std::max(out.longestLying, lyingFor);
        }
        return out;
    }
};

TEST_F(BarrierTest, RailsRocksAndTheArchStopTheSnail)
{
    const struct {
        const char* what;
        Obstacle obstacle;
    } obstacles[] = {
        {"rail along a straight", rail(142, 1.0f)},
        {"rail in the first bend", rail(85, 1.0f)},
        {"rail where the esses change direction", rail(189, -1.0f)},
        {"rail just after the esses change", rail(195, 1.0f)},
        {"rail in the last hairpin", rail(350, 1.0f)},
        {"the rock nearest to the road", nearestRock()},
        {"a pillar of the arch", {Vec2(0.0f, -58.5f), Vec2(-1.0f, 0.0f), Vec2(0.0f, -1.0f)}},
    };
    int hits = 0;
    for (const auto& o : obstacles)
        for (float degrees : {10.0f, 25.0f, 40.0f, 55.0f, 70.0f, 90.0f}) {
            SCOPED_TRACE(std::string(o.what) + " at " + std::to_string(int(degrees)) + " degrees");
            const Outcome out = crashInto(o.obstacle, degrees);
            std::printf("%-40s %2.0f deg: %s, highest %.2f (%.2f in the crash), end %.2f, %s, %s\n", o.what, degrees,
                        out.hit ? "hit" : "missed", out.highest, out.highestInCrash, out.endClearance,
                        out.overARail ? "OVER A RAIL" : "behind the rails", out.longestLying < watchSeconds ? "ok" : "LYING");
            hits += out.hit;
            EXPECT_LE(out.highestInCrash, 1.0f) << "thrown into the air by the crash";
            EXPECT_LE(out.endClearance, 1.0f) << "came to lie above the ground";
            EXPECT_FALSE(out.overARail) << "got over a rail";
            EXPECT_LT(out.longestLying, watchSeconds) << "neither upright nor rescued within 3 s";
        }
    // A shallow run-up in a bend may miss its rail; the crashes must be the rule.
    EXPECT_GE(hits, 36) << "too few runs met their obstacle to say anything";
}

}  // namespace
