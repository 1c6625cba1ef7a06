// A round-robin pool of reusable items made by a factory; it grows by one item when every item is out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ObjRef.h"
#include "engine/core/TypeName.h"

namespace Ostrel {

// An engine object's identity for hash maps: slot and generation, so a later object in the same slot differs.
inline uint64_t PoolKeyOf(const engine::Object& object) {
    return (uint64_t{object.InstanceId()} << 32) | object.Generation();
}

template <class T>
class ObjectPoolContainer {
public:
    T item{};
    bool Used() const { return _used; }
    void Consume() { _used = true; }
    void Release() { _used = false; }

private:
    bool _used = false;
};

// How a pool keys and prints its items: plain values by themselves.
template <class T>
struct ObjectPoolItemTraits {
    using Key = T;
    static const T& KeyOf(const T& item) { return item; }
    static std::string Text(const T& item) {
        if constexpr (std::is_arithmetic_v<T>) {
            return std::to_string(item);
        } else if constexpr (requires(std::ostream& out) { out << item; }) {
            std::ostringstream out;
            out << item;
            return out.str();
        } else {
            return engine::ShortTypeName<T>();
        }
    }
};

// Engine objects by identity (a destroyed one keys as 0) and printed by name.
template <class U>
struct ObjectPoolItemTraits<engine::ObjRef<U>> {
    using Key = uint64_t;
    static uint64_t KeyOf(const engine::ObjRef<U>& item) {
        const U* object = item.Get();
        return object ? PoolKeyOf(*object) : 0;
    }
    static std::string Text(const engine::ObjRef<U>& item) {
        const U* object = item.Get();
        return object ? object->Name() : "null";
    }
};

template <class T, class Traits = ObjectPoolItemTraits<T>>
class ObjectPool {
public:
    using Container = ObjectPoolContainer<T>;

    ObjectPool(std::function<T()> factory, int initialSize) : factoryFunc(std::move(factory)) {
        const int size = std::max(initialSize, 0);
        list.reserve(static_cast<size_t>(size));
        lookup.reserve(static_cast<size_t>(size));
        Warm(size);
    }
    virtual ~ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    void Warm(int capacity) {
        for (int i = 0; i < capacity; ++i) CreateConatiner();
    }

    // The reference holds until the pool grows again.
    Container& CreateConatiner() {
        Container container;
        container.item = factoryFunc();
        list.push_back(std::move(container));
        return list.back();
    }

    // Round robin from the container after the one handed out last; a new container when all are out.
    T GetItem() {
        const int count = Count();
        size_t index = list.size();
        for (int i = 0; i < count; ++i) {
            ++lastIndex;
            if (lastIndex >= count) lastIndex = 0;
            if (!list[static_cast<size_t>(lastIndex)].Used()) {
                index = static_cast<size_t>(lastIndex);
                break;
            }
        }
        if (index == list.size()) CreateConatiner();
        Container& container = list[index];
        container.Consume();
        lookup[Traits::KeyOf(container.item)] = index;
        return container.item;
    }

    void ReleaseItem(const T& item) {
        auto it = lookup.find(Traits::KeyOf(item));
        if (it == lookup.end()) {
            engine::Debug::LogWarning("This object pool does not contain the item provided: " + Traits::Text(item));
            return;
        }
        list[it->second].Release();
        lookup.erase(it);
        ItemReleased(item);
    }

    int Count() const { return static_cast<int>(list.size()); }
    int CountUsedItems() const { return static_cast<int>(lookup.size()); }

protected:
    // Called after an item went back to the pool.
    virtual void ItemReleased(const T& /*item*/) {}

    std::vector<Container> list;                                // every container, in creation order
    std::unordered_map<typename Traits::Key, size_t> lookup;    // handed-out item -> its container's index
    std::function<T()> factoryFunc;
    int lastIndex = 0;                                          // the container handed out last
};

}  // namespace Ostrel
