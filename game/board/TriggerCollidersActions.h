// Relays an engine trigger area as three callbacks: a collider entered, stays in (every physics step), left.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriggerStayListener.h"
#include "game/base/CallbackList.h"

namespace Tierfall {

class TriggerCollidersActions : public engine::Component, public engine::TriggerStayListener {
public:
    using Event = Ostrel::CallbackList<TriggerCollidersActions&, engine::Collider&>;

    Event TriggerEnter;
    Event TriggerStay;
    Event TriggerExit;

    void OnTriggerEnter(engine::Collider& other) override { TriggerEnter.Invoke(*this, other); }
    void OnTriggerStay(engine::Collider& other) override { TriggerStay.Invoke(*this, other); }
    void OnTriggerExit(engine::Collider& other) override { TriggerExit.Invoke(*this, other); }
};

}  // namespace Tierfall
