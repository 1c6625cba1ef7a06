/*
 * Keeps the listeners of each event type in one static table and calls them by priority. The
 * header's templates erase the event type: a handler becomes a CallbackBase, an event a type_info
 * and an untyped pointer, and Invoke casts it back. Lookup is by the exact type sent, so a
 * listener for a base record does not receive derived ones. Table() is the way in to the lists and
 * resets them when the engine world changes.
 */
#include "game/frame/MessengerSystem.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Ostrel {

namespace detail {
// Takes the text between the marker and the next ';' or ']', then what follows its last "::".
// "Method = &Ostrel::CoinsUi::OnAddResources; T = X" gives "OnAddResources"; a signature without
// the marker comes back whole.
std::string_view MethodNameFromSignature(std::string_view signature) {
    constexpr std::string_view marker = "Method = ";
    size_t start = signature.find(marker);
    if (start == std::string_view::npos) return signature;
    start += marker.size();
    size_t end = signature.find_first_of(";]", start);
    std::string_view qualified = signature.substr(start, end == std::string_view::npos ? end : end - start);
    size_t cut = qualified.rfind("::");
    return cut == std::string_view::npos ? qualified : qualified.substr(cut + 2);
}
}  // namespace detail

struct MessengerSystem::EventTable {
    // Node-based, so a list stays where it is while listeners of a new type are added during a dispatch.
    std::unordered_map<std::type_index, std::vector<Listener>> lists;
    std::vector<const std::type_info*> order;  // first registration of each type, for a stable DebugLog
    int worldGeneration = -1;

    std::vector<Listener>* Find(const std::type_info& type) {
        auto it = lists.find(type);
        return it == lists.end() ? nullptr : &it->second;
    }
};

MessengerSystem::EventTable& MessengerSystem::Table() {
    static EventTable table;
    // The static table outlives a world, so the listeners of the previous world are dropped on the
    // first access in the new one.
    if (table.worldGeneration != engine::World::Generation()) {
        table.lists.clear();
        table.order.clear();
        table.worldGeneration = engine::World::Generation();
    }
    return table;
}

std::string MessengerSystem::CallbackBase::TargetText() const {
    if (!_target) return "null";
    if (!_isComponent) return _targetType;
    engine::Component* component = _component.Get();
    return component ? component->GetGameObject().Name() : "null";
}

bool MessengerSystem::CallbackBase::TargetAlive() const { return !_isComponent || _component.Get() != nullptr; }

bool MessengerSystem::CallbackBase::SameAs(const CallbackBase& other) const {
    // The component key tells apart two objects that used the same address in turn. The name
    // decides between free callables, whose method ids are all null.
    return _target == other._target && _componentKey == other._componentKey && _methodId == other._methodId &&
           _methodName == other._methodName;
}

void MessengerSystem::AddListenerOf(const std::type_info& type, std::shared_ptr<const CallbackBase> handler,
                                    Priority priority) {
    EventTable& table = Table();
    auto [it, created] = table.lists.try_emplace(std::type_index(type));
    // Entered together with the list, so each type in order has a list and the loops over order
    // can index the map without adding entries.
    if (created) table.order.push_back(&type);
    std::vector<Listener>& list = it->second;
    // Listeners whose component went away without unregistering can never be called again.
    std::erase_if(list, [](const Listener& l) { return !l.callback->TargetAlive(); });
    for (const Listener& l : list) {
        // The first registration stays as it is, priority included: adding a Normal listener again
        // as High leaves it Normal.
        if (l.callback->SameAs(*handler)) {
            engine::Debug::LogWarning("[Core] listener " + handler->TargetText() + "." + engine::ShortTypeName(type) +
                                      " is alredy registered");
            return;
        }
    }
    list.push_back(Listener{std::move(handler), priority});
}

void MessengerSystem::RemoveListenerOf(const std::type_info& type, const CallbackBase& handler) {
    std::vector<Listener>* list = Table().Find(type);
    if (!list) return;
    // Compared by target and method, so a freshly bound callback finds the stored copy and callers
    // need not keep the original.
    auto it = std::find_if(list->begin(), list->end(), [&](const Listener& l) { return l.callback->SameAs(handler); });
    if (it != list->end()) list->erase(it);
}

void MessengerSystem::RemoveListenersOf(const void* target) {
    EventTable& table = Table();
    for (const std::type_info* type : table.order) {
        std::vector<Listener>& list = table.lists[std::type_index(*type)];
        // Collected first and erased afterwards, because erasing inside this loop would invalidate
        // its iterators.
        for (const Listener& l : list)
            if (l.callback->Target() == target) _listenersToRemove.push_back(l);
        for (const Listener& gone : _listenersToRemove) {
            auto it = std::find_if(list.begin(), list.end(),
                                   [&](const Listener& l) { return l.callback == gone.callback; });
            if (it != list.end()) list.erase(it);
        }
        _listenersToRemove.clear();
    }
}

void MessengerSystem::Dispatch(const std::type_info& type, const void* gameEvent) {
    const bool logging = debug;
    std::string text;
    if (logging) text = "[Msg] Send " + engine::FullTypeName(type);
    std::vector<Listener>* list = Table().Find(type);
    // A type nobody has registered for ends here, before any log line is written.
    if (!list) return;
    for (Priority priority : {Priority::High, Priority::Normal, Priority::Low}) {
        // Each level calls the listeners it had when it began, whatever the calls add or remove.
        std::vector<std::shared_ptr<const CallbackBase>> snapshot;
        // Copying the shared pointers keeps a callback alive even if it unregisters itself while
        // running. A High listener that adds a Low one sees it called in this same send; one added
        // as High waits for the next send.
        for (const Listener& l : *list)
            if (l.priority == priority) snapshot.push_back(l.callback);
        for (const auto& callback : snapshot) {
            // A destroyed component's memory may already be gone: never call into it.
            if (!callback->TargetAlive()) continue;
            // A listener removed earlier in the same level is still called, so a target that is
            // not a component must outlive the level.
            callback->Invoke(gameEvent);
            if (logging) text += "\n\t" + callback->TargetText() + "." + callback->MethodName();
        }
    }
    if (logging) engine::Debug::Log(text);
}

size_t MessengerSystem::ListenerCountOf(const std::type_info& type) const {
    std::vector<Listener>* list = Table().Find(type);
    // May include listeners of destroyed components, which stay until the next AddListenerOf for
    // that type.
    return list ? list->size() : 0;
}

bool MessengerSystem::CanStartRoutine(const std::type_info& type) const {
    // Only delayed sends ask this, as they need a coroutine on this object; an immediate Send
    // dispatches even while the object is inactive.
    if (!IsDestroyed() && GetGameObject().ActiveInHierarchy()) return true;
    engine::Debug::LogWarning("[Msg] Delayed send of " + engine::FullTypeName(type) +
                              " dropped: the bus's object is inactive");
    return false;
}

void MessengerSystem::DebugLog() const {
    EventTable& table = Table();
    for (const std::type_info* type : table.order) {
        const std::vector<Listener>& list = table.lists[std::type_index(*type)];
        // Walks backwards, so within a type the latest registration is printed first, whatever its
        // priority.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            engine::Debug::Log(engine::ShortTypeName(*type) + " => " + it->callback->DeclaringType() + ": " +
                               it->callback->MethodName());
    }
}

}  // namespace Ostrel
