// A widget's callback list (a click, a changed value): listeners run in the order added and can be removed by id.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    // Listeners capture their owners; a copied widget starts with none, like a fresh one.
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    int AddListener(Listener listener) {
        _listeners.emplace_back(++_nextId, std::move(listener));
        return _nextId;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(_listeners.size()); }

    void Invoke(Args... args) {
        // A listener may add or remove listeners; run the list as it was when invoked.
        const auto snapshot = _listeners;
        for (const auto& entry : snapshot)
            if (entry.second) entry.second(args...);
    }

private:
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 0;
};

}  // namespace engine
