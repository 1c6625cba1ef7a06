// Base of scene objects and components: a name and a generation-checked identity slot.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Object {
public:
    virtual ~Object();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Identity of this object; never reused while the object lives.
    uint32_t InstanceId() const { return _slot; }
    uint32_t Generation() const { return _generation; }

    // Marked for destruction: handles already read null, memory goes at the end of the frame.
    bool IsDestroyed() const { return _destroyed; }

protected:
    Object();
    explicit Object(std::string name);
    // A copy is a new object with its own slot; only the name is carried over.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

    // Releases the slot so that handles read null from now on.
    void ReleaseSlot();

private:
    friend class World;
    std::string _name;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
    bool _destroyed = false;
};

namespace detail {
// Looks a slot up; null when the object behind it is gone or the generation differs.
Object* ResolveSlot(uint32_t slot, uint32_t generation);
}  // namespace detail

}  // namespace engine
