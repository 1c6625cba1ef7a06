// The Bullet world behind a physics scene, for tools that measure it against plain Bullet. Read it or hook its
// tick callbacks while measuring (the scene sets none); step it only through the scene.
#pragma once

class btDiscreteDynamicsWorld;

namespace engine {
class PhysicsScene;
}  // namespace engine

namespace engine::detail {

struct SceneAccess {
    static btDiscreteDynamicsWorld& BulletWorld(PhysicsScene& scene);
    // Whether every scene keeps the boxes of unmoved triggers instead of having Bullet work them out again
    // (on by default; the same world either way, which tests compare).
    static void ReuseUnmovedBoxes(bool reuse);
};

}  // namespace engine::detail
