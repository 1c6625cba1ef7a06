// Id tables for carrying over an earlier game's save (configuration record of the configuration root).
#pragma once

namespace Tierfall {

// No fields yet: its owner adds them, each listed in Fields() in declaration order.
struct DorunConversionData {
    template <class V>
    void Fields(V&) {}
};

}  // namespace Tierfall
