// Touching pairs read from Bullet's manifolds after each step, turned into enter, stay and exit events, and
// the events delivered to the objects' components.
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerStayListener.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsSceneShared.h"

namespace engine {

using detail::PhysicsProxy;
using detail::ToGlm;
using detail::ProxyOf;
using detail::ColliderOfHit;
using detail::LayerOf;
using detail::SameObject;
using detail::kTouchDistance;

namespace {

// Calls f on every enabled component of the object while the object and both colliders live.
template <class F>
void ForEachReceiver(GameObject* object, const ObjRef<Collider>& a, const ObjRef<Collider>& b, F&& f) {
    if (!object) return;
    ObjRef<GameObject> ref(object);
    for (size_t i = 0;; ++i) {
        GameObject* go = ref.Get();
        if (!go || !a || !b) return;
        const auto& components = go->Components();
        if (i >= components.size()) return;
        Component* c = components[i].get();
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        f(*c);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Contacts and events.

void PhysicsScene::CollectContacts() {
    std::vector<Pair>& current = _scratchPairs;
    current.clear();
    btCollisionDispatcher& dispatcher = _bt->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const PhysicsProxy* p0 = ProxyOf(m->getBody0());
        const PhysicsProxy* p1 = ProxyOf(m->getBody1());
        if (!p0 || !p1) continue;
        const bool children = !p0->collider || !p1->collider;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& point = m->getContactPoint(j);
            if (point.getDistance() >= kTouchDistance) continue;
            Collider* c0 = p0->collider ? p0->collider : ColliderOfHit(m->getBody0(), point.m_index0);
            Collider* c1 = p1->collider ? p1->collider : ColliderOfHit(m->getBody1(), point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (children && !LayerTable::LayersCollide(LayerOf(*c0), LayerOf(*c1))) continue;
            const bool order = c0->_serial < c1->_serial;
            Collider* a = order ? c0 : c1;
            Collider* b = order ? c1 : c0;
            const uint64_t key = (static_cast<uint64_t>(a->_serial) << 32) | b->_serial;
            if (!current.empty() && current.back().key == key && current.back().manifold == m) continue;
            Pair pair;
            pair.key = key;
            pair.a = a;
            pair.b = b;
            pair.manifold = m;
            pair.aIsBody0 = order;
            pair.trigger = a->_isTrigger || b->_isTrigger;
            current.push_back(std::move(pair));
        }
    }
    std::sort(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    current.erase(std::unique(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                  current.end());

    auto bodyObject = [](const Collider& c) -> GameObject* {
        if (!c._body || SameObject(c, *c._body)) return nullptr;
        return &c._body->GetGameObject();
    };
    auto velocity = [](const Collider& c) {
        return c._body && c._body->_rb ? c._body->_velocityBeforeStep : glm::vec3(0.0f);
    };
    auto begin = [&](Pair& pair) {
        PendingEvent& e = _events.emplace_back();
        e.type = pair.trigger ? PendingEvent::Type::TriggerEnter : PendingEvent::Type::CollisionEnter;
        e.a = pair.a;
        e.b = pair.b;
        e.bodyObjectA = bodyObject(*pair.a);
        e.bodyObjectB = bodyObject(*pair.b);
        e.velocityA = velocity(*pair.a);
        e.velocityB = velocity(*pair.b);
        if (pair.trigger) return;
        const btPersistentManifold* m = pair.manifold;
        const PhysicsProxy* p0 = ProxyOf(m->getBody0());
        const PhysicsProxy* p1 = ProxyOf(m->getBody1());
        for (int j = 0; j < m->getNumContacts() && e.contactCount < Collision::kMaxContacts; ++j) {
            const btManifoldPoint& point = m->getContactPoint(j);
            if (point.getDistance() >= kTouchDistance) continue;
            Collider* c0 = p0->collider ? p0->collider : ColliderOfHit(m->getBody0(), point.m_index0);
            Collider* c1 = p1->collider ? p1->collider : ColliderOfHit(m->getBody1(), point.m_index1);
            if (c0 != (pair.aIsBody0 ? pair.a : pair.b) || c1 != (pair.aIsBody0 ? pair.b : pair.a)) continue;
            glm::vec3 normal = ToGlm(point.m_normalWorldOnB);  // from body 1 towards body 0
            if (!pair.aIsBody0) normal = -normal;
            PendingEvent::Point& p = e.points[static_cast<size_t>(e.contactCount++)];
            p.position = 0.5f * (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB()));
            p.normalToA = normal;
            p.separation = point.getDistance();
            e.impulseOnA += normal * point.getAppliedImpulse();
        }
    };

    // Both lists are sorted by key: walk them together.
    size_t i = 0;
    size_t j = 0;
    while (i < _pairs.size() || j < current.size()) {
        if (j == current.size() || (i < _pairs.size() && _pairs[i].key < current[j].key)) {
            const Pair& gone = _pairs[i++];
            PendingEvent& e = _events.emplace_back();
            e.type = gone.trigger ? PendingEvent::Type::TriggerExit : PendingEvent::Type::CollisionExit;
            e.a = gone.refA;
            e.b = gone.refB;
            e.bodyObjectA = gone.bodyObjectA;
            e.bodyObjectB = gone.bodyObjectB;
        } else if (i == _pairs.size() || current[j].key < _pairs[i].key) {
            begin(current[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    for (Pair& pair : current) {
        pair.refA = pair.a;
        pair.refB = pair.b;
        pair.bodyObjectA = bodyObject(*pair.a);
        pair.bodyObjectB = bodyObject(*pair.b);
        if (!pair.trigger) continue;
        PendingEvent& e = _events.emplace_back();
        e.type = PendingEvent::Type::TriggerStay;
        e.a = pair.refA;
        e.b = pair.refB;
        e.bodyObjectA = pair.bodyObjectA;
        e.bodyObjectB = pair.bodyObjectB;
    }
    _pairs.swap(current);
}

void PhysicsScene::DispatchEvents() {
    if (_dispatching) return;  // a handler that steps this scene gets its events after this round
    _dispatching = true;
    _dispatchQueue.swap(_events);
    for (const PendingEvent& e : _dispatchQueue) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        using Type = PendingEvent::Type;
        // Receivers: each collider's object, and its body's object when that is another one.
        auto receivers = [&](const ObjRef<Collider>& self, const ObjRef<GameObject>& bodyObject, auto&& call) {
            if (Collider* c = self.Get()) {
                GameObject* own = &c->GetGameObject();
                ForEachReceiver(own, e.a, e.b, call);
                GameObject* bo = bodyObject.Get();
                if (bo && bo != own) ForEachReceiver(bo, e.a, e.b, call);
            }
        };
        switch (e.type) {
            case Type::CollisionEnter:
            case Type::CollisionExit: {
                const bool enter = e.type == Type::CollisionEnter;
                auto make = [&](Collider& self, Collider& other, bool sideA) {
                    Collision c;
                    c.collider = &other;
                    c.gameObject = &other.GetGameObject();
                    c.rigidbody = other._body;
                    c.transform = other._body ? &other._body->GetTransform() : &other.GetTransform();
                    c.thisCollider = &self;
                    if (!enter) return c;
                    const float sign = sideA ? 1.0f : -1.0f;
                    c.relativeVelocity = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
                    c.impulse = e.impulseOnA * sign;
                    c.contactCount = e.contactCount;
                    for (int k = 0; k < e.contactCount; ++k) {
                        const auto& p = e.points[static_cast<size_t>(k)];
                        c.contacts[static_cast<size_t>(k)] = ContactPoint{p.position, p.normalToA * sign, p.separation,
                                                                          &self, &other};
                    }
                    return c;
                };
                const Collision forA = make(*a, *b, true);
                receivers(e.a, e.bodyObjectA, [&](Component& comp) {
                    enter ? comp.OnCollisionEnter(forA) : comp.OnCollisionExit(forA);
                });
                a = e.a.Get();
                b = e.b.Get();
                if (!a || !b) break;
                const Collision forB = make(*b, *a, false);
                receivers(e.b, e.bodyObjectB, [&](Component& comp) {
                    enter ? comp.OnCollisionEnter(forB) : comp.OnCollisionExit(forB);
                });
                break;
            }
            case Type::TriggerEnter:
            case Type::TriggerExit: {
                const bool enter = e.type == Type::TriggerEnter;
                receivers(e.a, e.bodyObjectA, [&](Component& comp) {
                    enter ? comp.OnTriggerEnter(*e.b.Get()) : comp.OnTriggerExit(*e.b.Get());
                });
                receivers(e.b, e.bodyObjectB, [&](Component& comp) {
                    enter ? comp.OnTriggerEnter(*e.a.Get()) : comp.OnTriggerExit(*e.a.Get());
                });
                break;
            }
            case Type::TriggerStay: {
                receivers(e.a, e.bodyObjectA, [&](Component& comp) {
                    if (auto* l = dynamic_cast<TriggerStayListener*>(&comp)) l->OnTriggerStay(*e.b.Get());
                });
                receivers(e.b, e.bodyObjectB, [&](Component& comp) {
                    if (auto* l = dynamic_cast<TriggerStayListener*>(&comp)) l->OnTriggerStay(*e.a.Get());
                });
                break;
            }
        }
    }
    _dispatchQueue.clear();
    _dispatching = false;
}

}  // namespace engine
