// A world with physics, stepped one fixed step at a time, and builders for floors, walls and balls.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerStayListener.h"
#include "support/EngineFixture.h"

namespace testing_support {

// Counts what a component on an object hears from the physics scene.
class ContactRecorder : public engine::Component, public engine::TriggerStayListener {
public:
    // The counters only grow while the physics scene reports contacts; a test that wants a fresh
    // count sets them back itself.
    int enters = 0;
    int exits = 0;
    int triggerEnters = 0;
    int triggerExits = 0;
    int stays = 0;
    // Overwritten at each collision enter and left alone by trigger enters; default-constructed
    // until the first one.
    engine::Collision lastEnter;
    std::vector<std::string> others;  // names of the other objects, in order of enters

    void OnCollisionEnter(const engine::Collision& c) override {
        ++enters;
        lastEnter = c;
        // The name is stored as a string, so the list stays readable after the other object is
        // gone. An object that leaves and touches again is listed twice.
        others.push_back(c.gameObject->Name());
    }
    void OnCollisionExit(const engine::Collision&) override { ++exits; }
    void OnTriggerEnter(engine::Collider& other) override {
        ++triggerEnters;
        // Trigger enters go into the same list as collision enters, so the two kinds are mixed in
        // order of arrival.
        others.push_back(other.GetGameObject().Name());
    }
    void OnTriggerExit(engine::Collider&) override { ++triggerExits; }
    void OnTriggerStay(engine::Collider&) override { ++stays; }
};

// The layer table is static and would carry one test's changes into the next, so it is reset both
// before and after a test.
class PhysicsFixture : public EngineFixture {
protected:
    PhysicsFixture() { engine::LayerTable::Reset(); }
    ~PhysicsFixture() override { engine::LayerTable::Reset(); }

    engine::PhysicsScene& DefaultScene() { return engine::PhysicsWorld::Get().DefaultScene(); }

    // Drives the fixed step directly, without going through Frame(); zero or a negative n does
    // nothing.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world->FixedStep();
    }

    // No Rigidbody is added here, unlike in Ball. `size` holds full edge lengths, which Floor
    // relies on.
    engine::GameObject* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size, int layer = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform().SetPosition(position);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }

    // A floor whose top face is at y = top.
    engine::GameObject* Floor(float top = 0.0f, int layer = 0) {
        // The centre lies half the thickness of 1 below the top: top = 2 gives a centre at 1.5 and
        // a box from 1 to 2. Across, it reaches from -20 to 20 in x and z.
        return Box("floor", {0.0f, top - 0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, layer);
    }

    engine::GameObject* Ball(const std::string& name, const glm::vec3& position, float radius = 0.5f,
                             float mass = 1.0f, int layer = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform().SetPosition(position);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetMass(mass);
        go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
        return go;
    }

    // The object must have a Rigidbody, as those from Ball do, because the result of the lookup is
    // dereferenced directly.
    static engine::Rigidbody& Body(engine::GameObject* go) { return *go->GetComponent<engine::Rigidbody>(); }
    static glm::vec3 Pos(engine::GameObject* go) { return go->GetTransform().Position(); }
};

}  // namespace testing_support
