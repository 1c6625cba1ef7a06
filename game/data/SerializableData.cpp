/*
 * Sends the two-argument Serialize to the record's own argument-free version.
 */
#include "game/data/SerializableData.h"

namespace Tierfall {

std::string SerializableData::Serialize(const std::string&, const std::string&) const { return Serialize(); }

}  // namespace Tierfall
