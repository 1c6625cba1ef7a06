// The cast behind the searches for a component or behaviour of a type. A search tries every item until one
// matches, so most casts miss, and a missed dynamic_cast walks the item's whole class hierarchy. A final
// class is matched only by its exact type, which typeid tells in a comparison or two; other classes keep
// dynamic_cast. Marking a searched-for leaf class final is all it takes.
#pragma once

#include <type_traits>
#include <typeinfo>

namespace engine {

template <class T, class From>
T* SearchCast(From* item) {
    if constexpr (std::is_final_v<T>) {
        return item && typeid(*item) == typeid(T) ? static_cast<T*>(item) : nullptr;
    } else {
        return dynamic_cast<T*>(item);
    }
}

}  // namespace engine
