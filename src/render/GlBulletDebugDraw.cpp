/*
 * Turns Bullet's line callbacks into two-vertex GL draws and uses them to outline a vehicle's
 * wheels and chassis. drawPhysicsDebug first has prepare bind the program and look up the
 * attribute locations, then raises active while Bullet walks the shapes. drawLine binds no program
 * itself, so it depends on both steps having been done.
 */
#include "render/GlBulletDebugDraw.h"
#include <GL/glew.h>
#include <btBulletDynamicsCommon.h>
#include "BulletVehicle/BulletVehicle.h"
#include "render/RenderScene.h"
#include "gl/ShaderProgram.h"

void GlBulletDebugDraw::prepare()
{
    const GLuint id = program->getProgramId();
    glUseProgram(id);
    glUniformMatrix4fv(glGetUniformLocation(id, "perspective"), 1, GL_FALSE, glm::value_ptr(context->camera->projection));
    glUniformMatrix4fv(glGetUniformLocation(id, "view"), 1, GL_FALSE, glm::value_ptr(context->camera->view));
    // A location is -1 when the linked program has no such attribute; drawLine tests for that
    // before using it.
    colorLocation = glGetAttribLocation(id, "color");
    vertexLocation = glGetAttribLocation(id, "vertex");
}

void GlBulletDebugDraw::drawLine(const btVector3& from, const btVector3& to, const btVector3& color)
{
    // Bullet may draw outside the overlay block; those lines are not wanted.
    if (!active || colorLocation < 0 || vertexLocation < 0)
        return;
    const Vec3 a = sceneFromPhysics(from), b = sceneFromPhysics(to);
    const GLfloat positions[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    const GLfloat colors[6] = {color.x(), color.y(), color.z(), color.x(), color.y(), color.z()};
    // With no buffer bound, the attribute pointers address client memory, so these local arrays
    // need to live just until glDrawArrays returns.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(colorLocation);
    glEnableVertexAttribArray(vertexLocation);
    glVertexAttribPointer(colorLocation, 3, GL_FLOAT, GL_FALSE, 0, colors);
    glVertexAttribPointer(vertexLocation, 3, GL_FLOAT, GL_FALSE, 0, positions);
    glDrawArrays(GL_LINES, 0, 2);
    glDisableVertexAttribArray(vertexLocation);
    glDisableVertexAttribArray(colorLocation);
}

void drawPhysicsDebug(RenderScene& scene, BulletVehicle* vehicle)
{
    if (!vehicle)
        return;
    GlBulletDebugDraw& drawer = scene.debugDraw;
    drawer.prepare();
    drawer.active = true;

    // btBoxShape takes half extents, so passing the radius twice gives a box one wheel diameter
    // high and long.
    btBoxShape wheelShape(btVector3(vehicle->getWheelWidth(), vehicle->getWheelRadius(), vehicle->getWheelRadius()));
    btDiscreteDynamicsWorld* dynamics = vehicle->getDynamicsWorld();
    btRaycastVehicle* raycast = vehicle->getRaycastVehicle();
    const btVector3 white(1, 1, 1);
    for (int i = 0; i < raycast->getNumWheels(); ++i) {
        // Refreshes m_worldTransform from the chassis' interpolated motion state before the next
        // line reads it.
        raycast->updateWheelTransform(i, true);
        dynamics->debugDrawObject(raycast->getWheelInfo(i).m_worldTransform, &wheelShape, white);
    }
    dynamics->debugDrawObject(raycast->getChassisWorldTransform(), vehicle->chassisBody->getCollisionShape(), white);

    glUseProgram(0);
    drawer.active = false;
}
