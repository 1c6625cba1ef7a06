// Frame-stepped routines: C++20 coroutines that wait for game time, real time, frames or physics steps.
//
//   Routine Blink(Light* l) { for (;;) { l->Toggle(); co_await WaitForSeconds{0.5f}; } }
//   StartCoroutine(Blink(light));
//
// A routine runs synchronously up to its first wait when started. Awaiting another Routine runs it as a
// nested step and resumes when it finishes.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;
struct RoutineState;

enum class WaitKind : uint8_t { None, NextFrame, Seconds, SecondsRealtime, FixedUpdate, EndOfFrame, Until, Child };

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct WaitAwaiter {
            RoutineState* state;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(WaitForFixedUpdate);
        WaitAwaiter await_transform(WaitForEndOfFrame);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(WaitWhile w);

        struct ChildAwaiter {
            Routine* child;
            RoutineState* state;
            bool await_ready() const noexcept { return !child->_handle || child->_handle.done(); }
            std::coroutine_handle<> await_suspend(Handle parent) noexcept;
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter{&child, state}; }
        ChildAwaiter await_transform(Routine& child) { return ChildAwaiter{&child, state}; }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(_handle); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : _handle(h) {}
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }
    Handle _handle;
};

// A handle to a started routine; reads as not running once it finished or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : _state(std::move(s)) {}
    std::weak_ptr<RoutineState> _state;
};

// What one started routine waits for; owned by the scheduler.
struct RoutineState {
    Routine::Handle root;
    std::coroutine_handle<> current;  // innermost running frame
    const Component* owner = nullptr;  // stopped by the world when the owner goes inactive or away
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::function<bool()> predicate;
    bool predicateWhile = false;
    int requestedFrame = 0;      // frame in which the wait began
    long requestedFixedStep = 0;  // physics step count when the wait began
    bool inEndOfFrame = false;    // the wait began during the end-of-frame phase
    bool running = false;
    bool finished = false;
    bool stopped = false;
};

}  // namespace engine
