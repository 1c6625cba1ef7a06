/*
 * Makes type names readable: the C++ ABI's demangler gives the full form, from which the short and
 * dotted forms are derived.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free; if it fails, the raw name
    // is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = DemangledName(type);
    // Template arguments may hold "::" too; cut at the last separator before any '<'.
    size_t end = full.find('<');
    // For "a::Box<b::Item>" the search runs back from '<' and leaves "Box<b::Item>".
    size_t cut = full.rfind("::", end == std::string::npos ? std::string::npos : end);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

std::string FullTypeName(const std::type_info& type) {
    std::string name = DemangledName(type);
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // Only a double colon becomes a dot; the extra increment skips its second half.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace engine
