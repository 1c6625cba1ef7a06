/*
 * Converts the three saved records to and from BinaryObject, which carries a class name and a list
 * of named, typed members. Writing goes through Record; reading checks the class name first and
 * then fetches the fields through ReadMember. One field that is missing or of another type rejects
 * the whole record, so callers never get a half-filled one.
 */
#include "game/data/SavedItem.h"

namespace Tierfall {

namespace {

template <class T>
bool ReadMember(const BinaryObject& object, const char* name, T& out) {
    const BinaryMember* member = object.Find(name);
    // T comes from the receiving field and must match the stored type exactly: get_if does not
    // convert, so an int32_t is refused where a double is wanted.
    const T* value = member ? std::get_if<T>(member) : nullptr;
    if (!value) return false;
    out = *value;
    return true;
}

// A derived class's own fields come first, then those of its base, as a .NET formatter writes them.
BinaryObject Record(const char* className, std::vector<std::pair<std::string, BinaryMember>> members) {
    BinaryObject object;
    object.ClassName = className;
    object.LibraryName = Nrbf::DEFAULT_LIBRARY;
    object.Members = std::move(members);
    return object;
}

}  // namespace

BinaryObject SavedItem::ToBinary() const { return Record(CLASS_NAME, {{"id", id}}); }

std::optional<SavedItem> SavedItem::FromBinary(const BinaryObject& object) {
    // Derived records are accepted because they carry an id too; just the id is taken, and a
    // currency's value or a skin's flags are dropped.
    if (object.ClassName != CLASS_NAME && object.ClassName != SavedCurrency::CLASS_NAME &&
        object.ClassName != SavedSkin::CLASS_NAME)
        return std::nullopt;
    SavedItem item;
    if (!ReadMember(object, "id", item.id)) return std::nullopt;
    return item;
}

BinaryObject SavedCurrency::ToBinary() const { return Record(CLASS_NAME, {{"value", value}, {"id", id}}); }

std::optional<SavedCurrency> SavedCurrency::FromBinary(const BinaryObject& object) {
    if (object.ClassName != CLASS_NAME) return std::nullopt;
    SavedCurrency currency;
    if (!ReadMember(object, "id", currency.id) || !ReadMember(object, "value", currency.value)) return std::nullopt;
    return currency;
}

BinaryObject SavedSkin::ToBinary() const {
    return Record(CLASS_NAME, {{"isCollected", isCollected}, {"isUsed", isUsed}, {"id", id}});
}

std::optional<SavedSkin> SavedSkin::FromBinary(const BinaryObject& object) {
    // The match is exact here, so a plain SavedItem record is not read as a skin.
    if (object.ClassName != CLASS_NAME) return std::nullopt;
    SavedSkin skin;
    if (!ReadMember(object, "id", skin.id) || !ReadMember(object, "isCollected", skin.isCollected) ||
        !ReadMember(object, "isUsed", skin.isUsed))
        return std::nullopt;
    return skin;
}

}  // namespace Tierfall
