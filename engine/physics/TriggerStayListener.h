// Implemented by components that want to hear, every physics step, about colliders staying inside a trigger.
#pragma once

namespace engine {

class Collider;

// Mixed into a Component; the physics scene calls it for every overlap of a trigger with the component's
// objects, on every step the overlap lasts (the step of the enter included).
class TriggerStayListener {
public:
    virtual ~TriggerStayListener() = default;
    virtual void OnTriggerStay(Collider& other) = 0;
};

}  // namespace engine
