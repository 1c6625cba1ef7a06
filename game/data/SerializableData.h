// Base of the small configuration records: their JSON text is their persisted fields, by name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/io/Json.h"
#include "game/data/ISerializable.h"

namespace Tierfall {

class SerializableData : public ISerializable {
public:
    using ISerializable::Serialize;
    // The class name that stands for the record in configuration text, e.g. "ShooterPieceData".
    virtual std::string_view ClassName() const = 0;
    // Ignores both arguments: a record's text is always its own.
    std::string Serialize(const std::string& type, const std::string& json) const override;
    // Copies another record of the same class into this one; false (nothing changed) for another class.
    virtual bool AssignFrom(const SerializableData& other) = 0;
};

// Implements the record side for a class Derived that has `static constexpr const char* CLASS_NAME` and a
// Fields() list (engine/io/Json.h):  class ShopData : public SerializableDataOf<ShopData> { ... };
template <class Derived>
class SerializableDataOf : public SerializableData {
public:
    using SerializableData::Serialize;
    std::string_view ClassName() const override { return Derived::CLASS_NAME; }
    std::string Serialize() const override { return engine::ToJson(static_cast<const Derived&>(*this)); }
    // A new record of the receiver's class, from its constructor's defaults overwritten by `json`;
    // null (logged) when the text gives no object.
    std::unique_ptr<ISerializable> Deserialize(const std::string&, const std::string& json) override {
        auto fresh = std::make_unique<Derived>();
        if (!engine::FromJson(json, *fresh, Derived::CLASS_NAME)) return nullptr;
        return fresh;
    }
    bool AssignFrom(const SerializableData& other) override {
        const auto* same = dynamic_cast<const Derived*>(&other);
        if (!same) return false;
        static_cast<Derived&>(*this) = *same;
        return true;
    }
};

}  // namespace Tierfall
