// A weak, generation-checked handle to an engine object: reads null once the object is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

namespace engine {

namespace detail {
inline constexpr uint32_t kNoSlot = 0xffffffffu;

struct RawRef {
    uint32_t slot = kNoSlot;
    uint32_t generation = 0;
};

// While a hierarchy is being cloned, handles copied into the clone register here so that the clone's
// references to its own originals can be remapped afterwards.
struct CloneContext;
extern CloneContext* g_cloneContext;  // main thread only
void RegisterClonedRef(RawRef* ref);
void UnregisterClonedRef(RawRef* ref);
}  // namespace detail

template <class T>
class ObjRef {
public:
    ObjRef() = default;
    ObjRef(std::nullptr_t) {}
    ObjRef(T* object) { Assign(object); }
    ObjRef(const ObjRef& other) : _ref(other._ref) { Track(); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ObjRef(const ObjRef<U>& other) {
        Assign(other.Get());
        Track();
    }
    ObjRef& operator=(const ObjRef& other) {
        _ref = other._ref;
        Track();
        return *this;
    }
    ObjRef& operator=(T* object) {
        Assign(object);
        return *this;
    }
    ~ObjRef() {
        if (detail::g_cloneContext) detail::UnregisterClonedRef(&_ref);
    }

    T* Get() const {
        Object* o = detail::ResolveSlot(_ref.slot, _ref.generation);
        return o ? static_cast<T*>(o) : nullptr;
    }
    // Reaching through a handle whose object is gone is the caller's fault: test it first.
    T* operator->() const {
        T* object = Get();
        TF_ASSERT(object, "ObjRef: a null or destroyed object was dereferenced");
        return object;
    }
    T& operator*() const {
        T* object = Get();
        TF_ASSERT(object, "ObjRef: a null or destroyed object was dereferenced");
        return *object;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjRef& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset() { _ref = {}; }

private:
    template <class U>
    friend class ObjRef;

    void Assign(T* object) {
        if (object && !object->IsDestroyed()) {
            _ref.slot = object->InstanceId();
            _ref.generation = object->Generation();
        } else {
            _ref = {};
        }
    }
    void Track() {
        if (detail::g_cloneContext) detail::RegisterClonedRef(&_ref);
    }

    detail::RawRef _ref;
};

}  // namespace engine
