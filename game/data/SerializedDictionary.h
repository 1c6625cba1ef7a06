// A dictionary that keeps its pairs in insertion order and is stored as two parallel lists,
// {"keyData":[...],"valueData":[...]}.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tierfall {

template <class TKey, class TValue>
class SerializedDictionary {
public:
    using Pair = std::pair<TKey, TValue>;

    // The stored form. Refilled from the pairs before every write, turned back into pairs after every
    // read; mutable because writing a const dictionary refreshes them.
    mutable std::vector<TKey> keyData;
    mutable std::vector<TValue> valueData;

    size_t Count() const { return _pairs.size(); }
    bool ContainsKey(const TKey& key) const { return Find(key) != nullptr; }
    const TValue* Find(const TKey& key) const {
        for (const Pair& pair : _pairs)
            if (pair.first == key) return &pair.second;
        return nullptr;
    }
    TValue* Find(const TKey& key) {
        for (Pair& pair : _pairs)
            if (pair.first == key) return &pair.second;
        return nullptr;
    }
    bool TryGetValue(const TKey& key, TValue& value) const {
        const TValue* found = Find(key);
        if (found) value = *found;
        return found != nullptr;
    }
    // The value of the key, added with a default value if missing.
    TValue& operator[](const TKey& key) {
        if (TValue* found = Find(key)) return *found;
        _pairs.emplace_back(key, TValue{});
        return _pairs.back().second;
    }
    void Set(const TKey& key, TValue value) { (*this)[key] = std::move(value); }
    bool Remove(const TKey& key) {
        for (auto it = _pairs.begin(); it != _pairs.end(); ++it) {
            if (it->first == key) {
                _pairs.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { _pairs.clear(); }

    auto begin() const { return _pairs.begin(); }
    auto end() const { return _pairs.end(); }
    const std::vector<Pair>& Pairs() const { return _pairs; }

    // Before a write: both lists from the pairs, in the dictionary's order.
    void OnBeforeSerialize() const {
        keyData.clear();
        valueData.clear();
        for (const Pair& pair : _pairs) {
            keyData.push_back(pair.first);
            valueData.push_back(pair.second);
        }
    }
    // After a read: pair i is (keyData[i], valueData[i]) while i is below both lengths; the extra entries of the
    // longer list are ignored, and a repeated key keeps the value of its last occurrence.
    void OnAfterDeserialize() {
        _pairs.clear();
        size_t count = keyData.size() < valueData.size() ? keyData.size() : valueData.size();
        for (size_t i = 0; i < count; ++i) (*this)[keyData[i]] = valueData[i];
    }

    template <class V>
    void Fields(V& v) {
        // Synced first in both directions, so that a text lacking one of the lists keeps the current pairs.
        OnBeforeSerialize();
        v("keyData", keyData);
        v("valueData", valueData);
        if constexpr (V::Reading) OnAfterDeserialize();
    }

    bool operator==(const SerializedDictionary& other) const { return _pairs == other._pairs; }

private:
    std::vector<Pair> _pairs;
};

// "Type" -> class name, "Json" -> the record's text.
using ConfigSubDataSerialized = SerializedDictionary<std::string, std::string>;
// The stored remote configuration.
using ConfigDataSerialized = SerializedDictionary<std::string, ConfigSubDataSerialized>;

}  // namespace Tierfall
