// Touching pairs read from Bullet's manifolds after each step, turned into enter, stay and exit events, and
// the events delivered to the objects' components.
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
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

// Calls f on every enabled component of the object while the object and both colliders live. Only a call
// into a component can end their lives, so they are looked at again after each f that says it made one (an f
// returning nothing always may).
// `wants` rules out, before the costlier checks, components that f would leave alone.
template <class F, class Wants>
void ForEachReceiver(GameObject* object, const ObjRef<Collider>& a, const ObjRef<Collider>& b, F&& f, Wants&& wants) {
    if (!object) return;
    ObjRef<GameObject> ref(object);
    GameObject* go = object;
    if (!a || !b) return;
    for (size_t i = 0;; ++i) {
        const auto& components = go->Components();
        if (i >= components.size()) return;
        Component* c = components[i].get();
        if (!wants(*c) || c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        bool called = true;
        if constexpr (std::is_void_v<decltype(f(*c))>) f(*c);
        else called = f(*c);
        if (called) {
            go = ref.Get();
            if (!go || !a || !b) return;
        }
    }
}

// Calls f on the receivers of one side of an event: its collider's object, then its body's object when that is
// another one. `other` is the collider on the far side, which must live as well.
template <class F, class Wants>
void ForEachSideReceiver(const ObjRef<Collider>& self, const ObjRef<GameObject>& bodyObject,
                         const ObjRef<Collider>& other, F&& f, Wants&& wants) {
    if (Collider* c = self.Get()) {
        GameObject* own = &c->GetGameObject();
        ForEachReceiver(own, self, other, f, wants);
        GameObject* bo = bodyObject.Get();
        if (bo && bo != own) ForEachReceiver(bo, self, other, f, wants);
    }
}

template <class F>
void ForEachSideReceiver(const ObjRef<Collider>& self, const ObjRef<GameObject>& bodyObject,
                         const ObjRef<Collider>& other, F&& f) {
    ForEachSideReceiver(self, bodyObject, other, f, [](const Component&) { return true; });
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Touching pairs after a step, and the events their changes make.

void PhysicsScene::CollectContacts() {
    std::vector<Pair>& current = _scratchPairs;
    FindTouchingPairs(current);
    QueuePairChanges(current);
    KeepPairs(current);
}

// The manifolds keep their order while contacts neither begin nor end, so the last step's sorting order
// usually sorts this step's pairs too: it is tried first and kept if it gives strictly rising keys over all of
// them. Otherwise the pairs are sorted again. Pairs of one key come from one manifold and are equal.
void PhysicsScene::FindTouchingPairs(std::vector<Pair>& out) {
    std::vector<Pair>& raw = _manifoldPairs;
    raw.clear();
    btCollisionDispatcher& dispatcher = _bt->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) AddTouchingPairs(dispatcher.getManifoldByIndexInternal(i), raw);
    out.clear();
    std::vector<uint32_t>& order = _pairOrder;
    if (order.size() == raw.size()) {
        bool sorted = true;
        for (size_t k = 0; k < order.size() && sorted; ++k) {
            const Pair& pair = raw[order[k]];
            sorted = out.empty() || out.back().key < pair.key;
            out.push_back(pair);
        }
        if (sorted) return;
        out.clear();
    }
    order.resize(raw.size());
    for (size_t k = 0; k < raw.size(); ++k) order[k] = static_cast<uint32_t>(k);
    std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) { return raw[x].key < raw[y].key; });
    order.erase(std::unique(order.begin(), order.end(), [&](uint32_t x, uint32_t y) { return raw[x].key == raw[y].key; }),
                order.end());
    for (uint32_t k : order) out.push_back(raw[k]);
    if (order.size() != raw.size()) order.clear();  // only a whole permutation may be tried next time
}

// A manifold of a compound body holds points of several of its colliders: one pair for each that touches.
void PhysicsScene::AddTouchingPairs(const btPersistentManifold* m, std::vector<Pair>& out) {
    const int count = m->getNumContacts();
    if (count == 0) return;
    const PhysicsProxy* p0 = ProxyOf(m->getBody0());
    const PhysicsProxy* p1 = ProxyOf(m->getBody1());
    if (!p0 || !p1) return;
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
        if (!out.empty() && out.back().key == key && out.back().manifold == m) continue;
        Pair pair;
        pair.key = key;
        pair.a = a;
        pair.b = b;
        pair.manifold = m;
        pair.aIsBody0 = order;
        pair.trigger = a->_isTrigger || b->_isTrigger;
        out.push_back(std::move(pair));
    }
}

// Both lists are sorted by key: walk them together. A pair only in the last step's list has ended, one only in
// this step's list has begun.
void PhysicsScene::QueuePairChanges(const std::vector<Pair>& current) {
    size_t i = 0;
    size_t j = 0;
    while (i < _pairs.size() || j < current.size()) {
        if (j == current.size() || (i < _pairs.size() && _pairs[i].key < current[j].key)) {
            QueueExit(_pairs[i++]);
        } else if (i == _pairs.size() || current[j].key < _pairs[i].key) {
            QueueEnter(current[j++]);
        } else {
            ++i;
            ++j;
        }
    }
}

void PhysicsScene::QueueEnter(const Pair& pair) {
    PendingEvent& e = _events.emplace_back();
    e.type = pair.trigger ? PendingEvent::Type::TriggerEnter : PendingEvent::Type::CollisionEnter;
    e.a = pair.a;
    e.b = pair.b;
    e.bodyObjectA = BodyObjectOf(*pair.a);
    e.bodyObjectB = BodyObjectOf(*pair.b);
    e.velocityA = VelocityBeforeStep(*pair.a);
    e.velocityB = VelocityBeforeStep(*pair.b);
    if (!pair.trigger) AddContactPoints(pair, e);
}

// The touching points of the pair's own two colliders (a compound manifold holds others too), with normals
// turned to point from b towards a, and the impulse that a took from them.
void PhysicsScene::AddContactPoints(const Pair& pair, PendingEvent& e) {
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
}

// The pair's colliders may be gone by then, so its exit names them by handle.
void PhysicsScene::QueueExit(const Pair& gone) {
    PendingEvent& e = _events.emplace_back();
    e.type = gone.trigger ? PendingEvent::Type::TriggerExit : PendingEvent::Type::CollisionExit;
    e.a = gone.refA;
    e.b = gone.refB;
    e.bodyObjectA = gone.bodyObjectA;
    e.bodyObjectB = gone.bodyObjectB;
}

// This step's pairs become the list the next step compares with, holding their colliders by handle; every
// touching trigger pair reports a stay.
void PhysicsScene::KeepPairs(std::vector<Pair>& current) {
    for (Pair& pair : current) {
        pair.refA = pair.a;
        pair.refB = pair.b;
        pair.bodyObjectA = BodyObjectOf(*pair.a);
        pair.bodyObjectB = BodyObjectOf(*pair.b);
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

// The object of the collider's body when that is not the collider's own object: it hears the events too.
GameObject* PhysicsScene::BodyObjectOf(const Collider& c) {
    if (!c._body || SameObject(c, *c._body)) return nullptr;
    return &c._body->GetGameObject();
}

glm::vec3 PhysicsScene::VelocityBeforeStep(const Collider& c) {
    return c._body && c._body->_rb ? c._body->_velocityBeforeStep : glm::vec3(0.0f);
}

// ---------------------------------------------------------------------------------------------------------
// Delivering events.

void PhysicsScene::DispatchEvents() {
    if (_dispatching) return;  // a handler that steps this scene gets its events after this round
    _dispatching = true;
    _dispatchQueue.swap(_events);
    for (const PendingEvent& e : _dispatchQueue) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        using Type = PendingEvent::Type;
        switch (e.type) {
            case Type::CollisionEnter:
            case Type::CollisionExit: DeliverCollision(e, *a, *b); break;
            case Type::TriggerEnter:
            case Type::TriggerExit: DeliverTrigger(e); break;
            case Type::TriggerStay: DeliverTriggerStay(e); break;
        }
    }
    _dispatchQueue.clear();
    _dispatching = false;
}

// Receivers: each collider's object, and its body's object when that is another one. A handler on a's side may
// destroy either collider, and then b's side hears nothing.
void PhysicsScene::DeliverCollision(const PendingEvent& e, Collider& a, Collider& b) {
    const bool enter = e.type == PendingEvent::Type::CollisionEnter;
    const Collision forA = CollisionFor(e, a, b, true);
    ForEachSideReceiver(e.a, e.bodyObjectA, e.b, [&](Component& comp) {
        enter ? comp.OnCollisionEnter(forA) : comp.OnCollisionExit(forA);
    });
    Collider* liveA = e.a.Get();
    Collider* liveB = e.b.Get();
    if (!liveA || !liveB) return;
    const Collision forB = CollisionFor(e, *liveB, *liveA, false);
    ForEachSideReceiver(e.b, e.bodyObjectB, e.a, [&](Component& comp) {
        enter ? comp.OnCollisionEnter(forB) : comp.OnCollisionExit(forB);
    });
}

// What `self`'s side hears about `other`; only an enter carries velocities, impulse and contact points.
Collision PhysicsScene::CollisionFor(const PendingEvent& e, Collider& self, Collider& other, bool sideA) {
    Collision c;
    c.collider = &other;
    c.gameObject = &other.GetGameObject();
    c.rigidbody = other._body;
    c.transform = other._body ? &other._body->GetTransform() : &other.GetTransform();
    c.thisCollider = &self;
    if (e.type != PendingEvent::Type::CollisionEnter) return c;
    const float sign = sideA ? 1.0f : -1.0f;
    c.relativeVelocity = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
    c.impulse = e.impulseOnA * sign;
    c.contactCount = e.contactCount;
    for (int k = 0; k < e.contactCount; ++k) {
        const auto& p = e.points[static_cast<size_t>(k)];
        c.contacts[static_cast<size_t>(k)] = ContactPoint{p.position, p.normalToA * sign, p.separation, &self, &other};
    }
    return c;
}

void PhysicsScene::DeliverTrigger(const PendingEvent& e) {
    const bool enter = e.type == PendingEvent::Type::TriggerEnter;
    ForEachSideReceiver(e.a, e.bodyObjectA, e.b, [&](Component& comp) {
        enter ? comp.OnTriggerEnter(*e.b.Get()) : comp.OnTriggerExit(*e.b.Get());
    });
    ForEachSideReceiver(e.b, e.bodyObjectB, e.a, [&](Component& comp) {
        enter ? comp.OnTriggerEnter(*e.a.Get()) : comp.OnTriggerExit(*e.a.Get());
    });
}

namespace {
// Stay events go to every component of both sides every step, and few components listen: the cast's answer
// is kept per dynamic type (where the listener part sits in the object, or none), so a miss costs a look-up
// instead of a walk of the class hierarchy. Two type_info objects of one type only make two entries.
TriggerStayListener* AsStayListener(Component& comp) {
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    static std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
    const std::type_info* type = &typeid(comp);
    auto it = offsets.find(type);
    if (it == offsets.end()) {
        auto* listener = dynamic_cast<TriggerStayListener*>(&comp);
        const std::ptrdiff_t offset =
            listener ? reinterpret_cast<char*>(listener) - reinterpret_cast<char*>(&comp) : kNone;
        it = offsets.emplace(type, offset).first;
    }
    if (it->second == kNone) return nullptr;
    return reinterpret_cast<TriggerStayListener*>(reinterpret_cast<char*>(&comp) + it->second);
}
}  // namespace

void PhysicsScene::DeliverTriggerStay(const PendingEvent& e) {
    auto listens = [](Component& comp) { return AsStayListener(comp) != nullptr; };
    ForEachSideReceiver(
        e.a, e.bodyObjectA, e.b, [&](Component& comp) { AsStayListener(comp)->OnTriggerStay(*e.b.Get()); }, listens);
    ForEachSideReceiver(
        e.b, e.bodyObjectB, e.a, [&](Component& comp) { AsStayListener(comp)->OnTriggerStay(*e.a.Get()); }, listens);
}

}  // namespace engine
