// Broadphase pairs kept in step with layers and the collision matrix, waking what loses or gains contact, and
// material changes taken into contacts already made.
#include "engine/physics/PhysicsScene.h"

#include "engine/physics/Collider.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsSceneShared.h"

namespace engine {

using detail::ToBt;
using detail::ToGlm;
using detail::ShouldPair;
using detail::AabbCollector;
using detail::ColliderOfHit;
using detail::kTouchDistance;

// Turns layers and the collision matrix into bits on each proxy and makes the broadphase pairs
// agree with them. Both forms of UpdateProxyLayers store the bits and call RefreshPairs only when
// they changed; RefreshAllPairs does this for the whole scene. Pairs no longer allowed are removed
// and their bodies woken, and newly allowed ones are found by a box query. The box queries share
// _scratchObjects, so none may start while another's results are being walked. Contacts that
// already exist get changed materials through RefreshMaterials.
void PhysicsScene::UpdateProxyLayers(Rigidbody& body) {
    uint32_t occupied = 0;
    uint32_t collides = 0;
    for (Collider* c : body._colliders) {
        if (!c->_shape) continue;
        int layer = LayerTable::Clamp(c->GetGameObject().Layer());
        c->_syncedLayer = c->GetGameObject().Layer();
        // A body stands for all its parts at once: colliders on layers 0 and 3 give 1 | 8 = 9, and
        // the masks of both layers are joined in the same way.
        occupied |= 1u << layer;
        collides |= LayerTable::CollisionMask(layer);
    }
    body._syncedLayer = body.GetGameObject().Layer();
    const bool changed = occupied != body._proxy.occupied || collides != body._proxy.collidesWith;
    body._proxy.occupied = occupied;
    body._proxy.collidesWith = collides;
    body._proxy.movedAt = _substep;
    if (changed && body._inWorld) RefreshPairs(*body._rb);
}

void PhysicsScene::UpdateProxyLayers(Collider& c) {
    c._syncedLayer = c.GetGameObject().Layer();
    const int layer = LayerTable::Clamp(c._syncedLayer);
    const uint32_t occupied = 1u << layer;
    const uint32_t collides = LayerTable::CollisionMask(layer);
    const bool changed = occupied != c._proxy.occupied || collides != c._proxy.collidesWith;
    c._proxy.occupied = occupied;
    c._proxy.collidesWith = collides;
    c._proxy.movedAt = _substep;
    // Without a broadphase handle the object has no pairs yet, so storing the bits is enough.
    if (changed && c._object && c._object->getBroadphaseHandle()) RefreshPairs(*c._object);
}

void PhysicsScene::RefreshPairs(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    btOverlappingPairCache* cache = _bt->broadphase.getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    // Backwards: a removal moves the last pair into the freed slot, which was already looked at.
    for (int i = pairs.size() - 1; i >= 0; --i) {
        if (i >= pairs.size()) continue;
        btBroadphasePair& pair = pairs[i];
        if (pair.m_pProxy0 != proxy && pair.m_pProxy1 != proxy) continue;
        if (ShouldPair(pair.m_pProxy0, pair.m_pProxy1)) continue;
        // Whatever rested on the other side loses its support: wake both.
        for (btBroadphaseProxy* p : {pair.m_pProxy0, pair.m_pProxy1}) {
            // The upcast gives null for static and trigger objects, which are plain collision
            // objects and have nothing to wake.
            btRigidBody* rb = btRigidBody::upcast(static_cast<btCollisionObject*>(p->m_clientObject));
            if (rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
        }
        cache->removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, &_bt->dispatcher);
    }
    _scratchObjects.clear();
    AabbCollector collector;
    collector.out = &_scratchObjects;
    // The cache keeps no record of pairs it refused, so partners that are allowed now must be
    // searched for by overlapping box. The search also returns the object itself, which is skipped
    // below.
    _bt->broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, collector);
    for (btCollisionObject* other : _scratchObjects) {
        btBroadphaseProxy* otherProxy = other->getBroadphaseHandle();
        if (other == &object || !otherProxy) continue;
        cache->addOverlappingPair(proxy, otherProxy);  // filtered; an existing pair is kept as it is
    }
}

void PhysicsScene::RefreshAllPairs() {
    // During this pass some proxies still hold old bits while others are already compared with
    // them. The last loop runs when all are up to date.
    for (Rigidbody* body : _bodies) {
        UpdateProxyLayers(*body);
        for (Collider* c : body->_triggers) UpdateProxyLayers(*c);
    }
    for (Collider* c : _statics) UpdateProxyLayers(*c);
    // Rows may change without changing a proxy's own bits; check every object once more.
    btCollisionObjectArray& objects = _bt->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) RefreshPairs(*objects[i]);
}

void PhysicsScene::WakeInBox(const glm::vec3& min, const glm::vec3& max) {
    _scratchObjects.clear();
    AabbCollector collector;
    collector.out = &_scratchObjects;
    _bt->broadphase.aabbTest(ToBt(min), ToBt(max), collector);
    for (btCollisionObject* object : _scratchObjects) {
        btRigidBody* rb = btRigidBody::upcast(object);
        // Static and kinematic bodies are left out, as they do not move under forces and have no
        // rest to be disturbed.
        if (rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
    }
}

void PhysicsScene::WakeAround(const btCollisionObject& object) {
    btVector3 min, max;
    // The box comes from the shape and the pose, not from the broadphase, so the object needs a
    // shape but need not be in the world.
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    // Resting bodies may stand a small gap apart, so the box grows by twice the touch distance on
    // each side to reach those that only just touch.
    const glm::vec3 margin(kTouchDistance * 2.0f);
    WakeInBox(ToGlm(min) - margin, ToGlm(max) + margin);
}

void PhysicsScene::RefreshMaterials() {
    for (int i = 0; i < _bt->dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = _bt->dispatcher.getManifoldByIndexInternal(i);
        // Gone before the next substep uses anything, and its bodies may be gone already.
        if (_bt->world.IsPredicted(m)) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            btManifoldPoint& point = m->getContactPoint(j);
            Collider* a = ColliderOfHit(m->getBody0(), point.m_index0);
            Collider* b = ColliderOfHit(m->getBody1(), point.m_index1);
            // Bullet stores the combined friction and restitution in a contact point when it is
            // made, so a later material change reaches existing contacts only by mixing again.
            // Points without a collider on both sides are left as they are.
            if (a && b) Bullet::Mix(point, *a, *b, _settings.rollingFriction);
        }
    }
}

}  // namespace engine
