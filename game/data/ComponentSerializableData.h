// Base of scene components whose configuration turns into JSON text and back.
#pragma once

#include "engine/core/Component.h"
#include "game/data/ISerializable.h"

namespace Tierfall {

class ComponentSerializableData : public engine::Component, public ISerializable {
public:
    std::string Serialize() const override = 0;
    std::string Serialize(const std::string& type, const std::string& json) const override = 0;
    std::unique_ptr<ISerializable> Deserialize(const std::string& typeClass, const std::string& json) override = 0;
};

}  // namespace Tierfall
