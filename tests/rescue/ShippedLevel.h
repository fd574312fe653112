#pragma once
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <memory>
#include "autopilot/ShippedLevelWorld.h"
#include "game/FakeInput.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/Update.h"
#include "game/WorldParts.h"
#include "rescue/TrackLine.h"
#include "support/CaptureStreams.h"
#include "support/GlContext.h"
#include "support/TempDir.h"

// The shipped level built for real and driven through the input seam in
// ticks of 1/60 s; nothing is drawn. Puts the snail anywhere and measures it.
class BarrierLevelTest : public ShippedLevelTest {
protected:
    static constexpr double tick = 1.0 / 60.0;

    void setUpWithContext() override
    {
        ShippedLevelTest::setUpWithContext();
        frame();  // the start-up restart puts the snail on its mark
        ASSERT_TRUE(world->rescue.line) << "the shipped level has a centre line";
        findInvisibleWalls();
    }

    const TrackLine& line() const { return *world->rescue.line; }

    void frame(double dt = tick)
    {
        input.now += dt;
        updateWorld(*world, Vec3(0.0f), Vec3(0.0f), dt);
    }

    btRigidBody& chassis() const { return *world->vehicle->chassisBody; }

    // The snail's body in scene axes: its middle and its up axis.
    Vec3 middle() const
    {
        const btVector3 m = chassis().getWorldTransform()(btVector3(0, 1, 0));
        return Vec3(m.x(), -m.z(), m.y());
    }
    Vec3 up() const
    {
        const btVector3 u = chassis().getWorldTransform().getBasis().getColumn(1);
        return Vec3(u.x(), -u.z(), u.y());
    }
    Vec3 forward() const
    {
        const btVector3 f = chassis().getWorldTransform().getBasis().getColumn(2);
        return Vec3(f.x(), -f.z(), f.y());
    }
    Vec3 velocity() const
    {
        const btVector3 v = chassis().getLinearVelocity();
        return Vec3(v.x(), -v.z(), v.y());
    }

    // The highest visible surface under (x, y): what the player sees the
    // snail stand on. The invisible walls do not count.
    float groundBelow(float x, float y, float from = 500.0f) const
    {
        const btVector3 top(x, from, -y), bottom(x, -500.0f, -y);
        struct VisibleHits : btCollisionWorld::RayResultCallback {
            const btCollisionObject* skip;
            const btCollisionObject* track;
            int firstWall, endWall;
            float bestFraction = 2.0f;
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool) override
            {
                if (hit.m_collisionObject == skip || hit.m_collisionObject != track)
                    return 1.0f;
                const int triangle = hit.m_localShapeInfo ? hit.m_localShapeInfo->m_triangleIndex : -1;
                if (triangle >= firstWall && triangle < endWall)
                    return 1.0f;
                bestFraction = std::min(bestFraction, float(hit.m_hitFraction));
                m_collisionObject = hit.m_collisionObject;
                return 1.0f;  // keep looking: the nearest visible hit wins
            }
        } hits;
        hits.skip = &chassis();
        hits.track = world->vehicle->getDynamicsWorld()->getCollisionObjectArray()[0];
        hits.firstWall = firstWallTriangle;
        hits.endWall = endWallTriangle;
        world->vehicle->getDynamicsWorld()->rayTest(top, bottom, hits);
        return hits.bestFraction > 1.0f ? -1e9f : from - (from + 500.0f) * hits.bestFraction;
    }

    // How far the lowest corner of the snail's body is above the ground under it.
    float clearance() const
    {
        const btTransform& t = chassis().getWorldTransform();
        float lowest = 1e9f;
        Vec3 lowCorner(0.0f);
        for (int corner = 0; corner < 8; ++corner) {
            const btVector3 local((corner & 1 ? 0.5f : -0.5f), 1.0f + (corner & 2 ? 0.6f : -0.6f),
                                  (corner & 4 ? 1.5f : -1.5f));
            const btVector3 p = t(local);
            if (p.y() < lowest) {
                lowest = p.y();
                lowCorner = Vec3(p.x(), -p.z(), p.y());
            }
        }
        return lowest - groundBelow(lowCorner.x, lowCorner.y);
    }

    // Puts the snail with its wheels on the ground at p (not on the arch
    // above it), facing heading, moving that way at kmh; the keys are released.
    void place(const Vec2& p, const Vec2& heading, float kmh = 0.0f)
    {
        const Vec2 d = glm::normalize(heading);
        const float road = line().at(project(line(), Vec3(p, 0.0f)).segment).z;
        btTransform pose;
        pose.setRotation(btQuaternion(btVector3(0, 1, 0), std::atan2(d.x, -d.y)));
        pose.setOrigin(btVector3(p.x, groundBelow(p.x, p.y, road + 3.0f) + 0.05f, -p.y));
        world->vehicle->placeChassis(pose);
        chassis().setLinearVelocity(btVector3(d.x, 0.0f, -d.y) * (kmh / 3.6f));
        world->rescue.watch = RescueWatch{};
        world->rescue.road = RoadMemory{};
        world->turboReserve = 1.0;
        world->turboLocked = false;
        input.held.clear();
    }

    FakeInput input;
    int firstWallTriangle = 0, endWallTriangle = 0;

private:
    // The walls' triangles in the static mesh: objects go in in scene order.
    void findInvisibleWalls()
    {
        int triangles = 0;
        const int32_t excluded[] = {world->playerIndex, world->skyboxIndex, world->needleIndex,
                                    world->turboGaugeIndex, world->scaleIndex, world->hudBackIndex};
        for (int32_t i = 0; i < world->drawableCount - world->textCount; ++i) {
            const GraficObject& object = world->drawable(i);
            if (std::find(std::begin(excluded), std::end(excluded), i) != std::end(excluded) ||
                object.getName().find("baum") != std::string::npos)
                continue;
            if (object.materialName == "kollision") {
                firstWallTriangle = triangles;
                endWallTriangle = triangles + object.faceCount;
            }
            triangles += object.faceCount;
        }
    }
};
