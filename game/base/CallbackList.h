// A list of callbacks raised together, added and removed by id; safe to change from inside a callback.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Ostrel {

template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    CallbackList() = default;
    // Subscriptions belong to one list: a copy starts empty, so a cloned owner does not call into the original.
    CallbackList(const CallbackList&) {}
    CallbackList& operator=(const CallbackList&) { return *this; }

    /// Returns an id for Remove; an empty callback is not added and gets 0.
    int Add(Callback callback) {
        if (!callback) return 0;
        const int id = _nextId++;
        _entries.push_back({id, std::make_shared<Callback>(std::move(callback))});
        return id;
    }

    /// False when no callback has that id.
    bool Remove(int id) {
        for (Entry& entry : _entries) {
            if (entry.id == id && entry.callback) {
                entry.callback.reset();
                _dirty = true;
                Compact();
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (Entry& entry : _entries) entry.callback.reset();
        _dirty = true;
        Compact();
    }

    bool Empty() const { return Count() == 0; }
    std::size_t Count() const {
        std::size_t n = 0;
        for (const Entry& entry : _entries) n += entry.callback ? 1 : 0;
        return n;
    }

    /// Calls the callbacks in the order they were added. Callbacks added meanwhile wait for the next raise;
    /// callbacks removed meanwhile are not called.
    void Invoke(Args... args) {
        ++_invoking;
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            // A local owner keeps the callback alive even if it removes itself or the list grows.
            std::shared_ptr<Callback> callback = _entries[i].callback;
            if (callback) (*callback)(args...);
        }
        --_invoking;
        Compact();
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Callback> callback;
    };

    void Compact() {
        if (_invoking > 0 || !_dirty) return;
        std::erase_if(_entries, [](const Entry& entry) { return !entry.callback; });
        _dirty = false;
    }

    std::vector<Entry> _entries;
    int _nextId = 1;
    int _invoking = 0;
    bool _dirty = false;
};

}  // namespace Ostrel
