// Base of the configuration assets (the configuration root and its kin): each can write its records as
// {"keyData":["Type","Json"],"valueData":[class name, record text]} and swap one record for one rebuilt from text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/ISerializable.h"
#include "game/data/SerializableData.h"

namespace Tierfall {

class ScriptableSerializableData : public ISerializable {
public:
    static constexpr const char* TYPE_CLASS = "Type";
    static constexpr const char* JSON = "Json";

    // The pair {"Type": type, "Json": json} as text; logs a header line with the type and then the text.
    std::string Serialize(const std::string& type, const std::string& json) const override;
    std::string Serialize() const override;
    // Replaces the first property whose type is `typeClass` with a record rebuilt from `json`. Returns the
    // former value when it is itself an asset; the properties are all records, so this is always null.
    std::unique_ptr<ISerializable> Deserialize(const std::string& typeClass, const std::string& json) override;

protected:
    // One public property of the asset: its type's name and, when it can be replaced from text, its record.
    struct Property {
        std::string_view typeName;
        SerializableData* record = nullptr;
    };
    // The asset's public properties in declaration order.
    virtual std::vector<Property> Properties() { return {}; }
};

}  // namespace Tierfall
