// The typed event bus: senders hand it an event record, and every listener of that type is called at once.
//
//   bus->AddListener<&CoinsUi::OnAddResources>(this);       // Normal priority
//   bus->Send(AddResources{currency, balance});
//   bus->RemoveListener<&CoinsUi::OnAddResources>(this);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeName.h"
#include "game/base/Events.h"
#include "game/frame/System.h"

namespace Ostrel {

namespace detail {
// What a handler method is: its class and the event type it takes (by value or by const reference).
template <class M>
struct HandlerTraits;
template <class C, class A>
struct HandlerTraits<void (C::*)(A)> {
    using Class = C;
    using Event = std::remove_cvref_t<A>;
};
template <class C, class A>
struct HandlerTraits<void (C::*)(A) const> : HandlerTraits<void (C::*)(A)> {};
template <class C, class A>
struct HandlerTraits<void (C::*)(A) noexcept> : HandlerTraits<void (C::*)(A)> {};
template <class C, class A>
struct HandlerTraits<void (C::*)(A) const noexcept> : HandlerTraits<void (C::*)(A)> {};

// One address per bound method, the same in every translation unit: the method's identity.
template <auto Method>
struct MethodTag {
    static constexpr char id = 0;
};

// The bare method name out of a signature text that ends in "Method = &Ns::Class::Name; ..." or "...]".
std::string_view MethodNameFromSignature(std::string_view signature);
template <auto Method>
std::string_view MethodNameOf() {
    return MethodNameFromSignature(__PRETTY_FUNCTION__);
}
}  // namespace detail

class MessengerSystem : public System {
public:
    enum class Priority : int32_t { High = 0, Normal = 1, Low = 2 };

    // The identity of a registered callable whatever its event type: target object and method.
    class CallbackBase {
    public:
        virtual ~CallbackBase() = default;
        const void* Target() const { return _target; }
        // A bound method's identity; null for a free callable, which its name stands for.
        const void* MethodId() const { return _methodId; }
        const std::string& DeclaringType() const { return _declaringType; }
        const std::string& MethodName() const { return _methodName; }
        // A component target reads as its scene object's name, anything else as its type name.
        std::string TargetText() const;
        // False once a component target has been destroyed; other targets are the caller's to keep alive.
        bool TargetAlive() const;
        // The same method bound to the same target.
        bool SameAs(const CallbackBase& other) const;
        virtual void Invoke(const void* gameEvent) const = 0;

    protected:
        template <class C>
        void BindTarget(C* target);

        const void* _target = nullptr;
        const void* _methodId = nullptr;  // a bound method's tag; null for a named free callable
        std::string _methodName;
        std::string _declaringType;
        std::string _targetType;
        engine::ObjRef<engine::Component> _component;
        uint64_t _componentKey = 0;  // slot and generation: a later object at the same address differs
        bool _isComponent = false;
    };

    // A callable taking one event of type T by value.
    template <class T>
    class Callback final : public CallbackBase {
    public:
        // Binds a member function to its object; two bindings of one method on one object are equal.
        template <auto Method, class C>
        static Callback Bind(C* target) {
            using Traits = detail::HandlerTraits<decltype(Method)>;
            static_assert(std::is_same_v<typename Traits::Event, T>, "the method takes another event type");
            static_assert(std::is_base_of_v<typename Traits::Class, C>, "the target does not have this method");
            Callback callback;
            callback.BindTarget(target);
            callback._methodId = &detail::MethodTag<Method>::id;
            callback._methodName = std::string(detail::MethodNameOf<Method>());
            callback._declaringType = engine::ShortTypeName(typeid(typename Traits::Class));
            callback._fn = [target](T gameEvent) { (target->*Method)(std::move(gameEvent)); };
            return callback;
        }

        // A free callable that stands for `methodName` of `target`: equal to another of that name on that target.
        template <class C>
        Callback(C* target, std::string methodName, std::function<void(T)> fn) : _fn(std::move(fn)) {
            BindTarget(target);
            _methodName = std::move(methodName);
            _declaringType = _targetType;
        }

        void operator()(T gameEvent) const { _fn(std::move(gameEvent)); }
        bool operator==(const Callback& other) const { return SameAs(other); }
        void Invoke(const void* gameEvent) const override { _fn(*static_cast<const T*>(gameEvent)); }

    private:
        Callback() = default;
        std::function<void(T)> _fn;
    };

    struct Listener {
        std::shared_ptr<const CallbackBase> callback;
        Priority priority = Priority::Normal;
    };

    // Set in the editor: each dispatch writes one line naming the event and every listener called.
    bool debug = false;

    template <class T>
    void AddListener(const Callback<T>& handler, Priority priority = Priority::Normal) {
        AddListenerOf(typeid(T), std::make_shared<Callback<T>>(handler), priority);
    }
    template <auto Method, class C>
    void AddListener(C* target, Priority priority = Priority::Normal) {
        using T = typename detail::HandlerTraits<decltype(Method)>::Event;
        AddListener(Callback<T>::template Bind<Method>(target), priority);
    }

    // Unregisters the first listener of T equal to handler; nothing if there is none.
    template <class T>
    void RemoveListener(const Callback<T>& handler) {
        RemoveListenerOf(typeid(T), handler);
    }
    template <auto Method, class C>
    void RemoveListener(C* target) {
        using T = typename detail::HandlerTraits<decltype(Method)>::Event;
        RemoveListener(Callback<T>::template Bind<Method>(target));
    }

    // Unregisters every listener of every event type bound to target.
    template <class C>
    void RemoveListeners(C* target) {
        if constexpr (std::is_polymorphic_v<C>) {
            RemoveListenersOf(dynamic_cast<const void*>(target));
        } else {
            RemoveListenersOf(static_cast<const void*>(target));
        }
    }

    // Dispatches now, or after delay seconds of game time with the copy taken here.
    template <class T>
    void Send(T gameEvent, float delay = 0.0f) {
        static_assert(std::is_base_of_v<IGameEvent, T>, "event records derive from IGameEvent");
        if (delay > 0.0f) {
            SendLater(std::move(gameEvent), delay);
            return;
        }
        Dispatch(typeid(T), &gameEvent);
    }

    // One line per registered listener: "event => declaring class: method".
    void DebugLog() const;

    template <class T>
    size_t ListenerCount() const {
        return ListenerCountOf(typeid(T));
    }

private:
    struct EventTable;
    // Class-wide; a new engine world starts it empty, as a new process would.
    static EventTable& Table();

    void AddListenerOf(const std::type_info& type, std::shared_ptr<const CallbackBase> handler, Priority priority);
    void RemoveListenerOf(const std::type_info& type, const CallbackBase& handler);
    void RemoveListenersOf(const void* target);
    void Dispatch(const std::type_info& type, const void* gameEvent);
    size_t ListenerCountOf(const std::type_info& type) const;
    bool CanStartRoutine(const std::type_info& type) const;

    template <class T>
    void SendLater(T gameEvent, float delay) {
        if (!CanStartRoutine(typeid(T))) return;
        StartCoroutine(DelayedDispatch(std::move(gameEvent), delay));
    }
    template <class T>
    engine::Routine DelayedDispatch(T gameEvent, float delay) {
        co_await engine::WaitForSeconds{delay};
        Dispatch(typeid(T), &gameEvent);
    }

    std::vector<Listener> _listenersToRemove;
};

template <class C>
void MessengerSystem::CallbackBase::BindTarget(C* target) {
    if constexpr (std::is_polymorphic_v<C>) {
        _target = dynamic_cast<const void*>(target);
        _targetType = engine::ShortTypeName(target ? typeid(*target) : typeid(C));
    } else {
        _target = static_cast<const void*>(target);
        _targetType = engine::ShortTypeName(typeid(C));
    }
    if constexpr (std::is_base_of_v<engine::Component, C>) {
        _isComponent = true;
        _component = const_cast<std::remove_const_t<C>*>(target);
        if (target) _componentKey = (uint64_t{target->InstanceId()} << 32) | target->Generation();
    }
}

}  // namespace Ostrel
