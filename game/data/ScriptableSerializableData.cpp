/*
 * Writes a class name and a record's text as a two-entry dictionary, and refills one of the
 * asset's records from such text. Deserialize looks the name up among the Properties() of the
 * derived asset, lets the matching record build a fresh one from the text, and copies that over
 * the current one. The record object itself stays in place, so pointers to it remain valid.
 */
#include "game/data/ScriptableSerializableData.h"

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "game/data/SerializedDictionary.h"

namespace Tierfall {

std::string ScriptableSerializableData::Serialize(const std::string& type, const std::string& json) const {
    ConfigSubDataSerialized pair;
    pair.Set(TYPE_CLASS, type);
    pair.Set(JSON, json);
    std::string text = engine::ToJson(pair);
    engine::Debug::Log("************ " + type + "************");
    engine::Debug::Log(text);
    return text;
}

// Gives a pair with two empty values; ProjectData overrides it to pass its own record.
std::string ScriptableSerializableData::Serialize() const { return Serialize("", ""); }

std::unique_ptr<ISerializable> ScriptableSerializableData::Deserialize(const std::string& typeClass,
                                                                       const std::string& json) {
    std::vector<Property> properties = Properties();
    // Only the record classes that this asset holds can be resolved here; any other name resolves to nothing.
    std::string_view resolved;
    for (const Property& property : properties)
        if (property.typeName == typeClass) resolved = property.typeName;
    engine::Debug::Log("************TYPE: " + std::string(resolved));

    for (const Property& property : properties) {
        engine::Debug::Log("************DESERIALIZE: " + std::string(property.typeName));
        // An unknown type name leaves resolved empty, so every property is skipped and nothing
        // changes. A property without a record is passed over as well.
        if (resolved.empty() || property.typeName != resolved || !property.record) continue;
        engine::Debug::Log("************PROPERTY: " + std::string(property.record->ClassName()));
        // The new record starts from its constructor's defaults, so a field absent from the text
        // goes back to its default, not to its current value.
        std::unique_ptr<ISerializable> rebuilt = property.record->Deserialize("", json);
        // Text that gives no record keeps the current one rather than leaving the property empty.
        auto* record = dynamic_cast<SerializableData*>(rebuilt.get());
        if (!record || !property.record->AssignFrom(*record)) {
            engine::Debug::LogWarning("Configuration text for " + std::string(resolved) +
                                      " could not be read; the current values are kept");
            return nullptr;
        }
        engine::Debug::Log("************************Change TYPE " + std::string(resolved) + " PROPERTY " +
                           std::string(property.typeName));
        return nullptr;
    }
    return nullptr;
}

}  // namespace Tierfall
