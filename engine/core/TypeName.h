// Readable names of C++ types: "PoolSystem" (short) and "Ostrel.PoolSystem" (full, dotted).
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

std::string DemangledName(const std::type_info& type);  // "Ostrel::PoolSystem"
std::string ShortTypeName(const std::type_info& type);  // "PoolSystem"
std::string FullTypeName(const std::type_info& type);   // "Ostrel.PoolSystem"

template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}
template <class T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}

}  // namespace engine
