/*
 * Steps coroutines from the frame loop. Starting one moves its frame into a shared RoutineState
 * and runs it to its first wait; each wait records there what it needs and when it began. Resume
 * then continues the routines whose wait is over in the given phase, and Collect frees those that
 * finished or were stopped. A nested routine uses the state of the one awaiting it, so the
 * scheduler only has to resume the innermost frame.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Set while the scheduler is in its end-of-frame phase, so that a wait begun there lasts to the next frame.
bool g_inEndOfFrame = false;

// Stamps the start of a wait and drops the predicate of the previous one, so callers set their own
// predicate after this call.
Routine::promise_type::WaitAwaiter Begin(RoutineState* s, WaitKind kind) {
    s->wait = kind;
    s->requestedFrame = Time::FrameCount();
    s->requestedFixedStep = Time::FixedStepCount();
    s->inEndOfFrame = g_inEndOfFrame;
    s->predicate = nullptr;
    return {s};
}
}  // namespace

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    auto a = Begin(state, WaitKind::Seconds);
    // The deadline is fixed here: 0.5 seconds asked for at time 2.0 gives 2.5, and the routine
    // goes on in the first later frame that has reached it.
    state->until = Time::CurrentTime() + w.seconds;
    return a;
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    auto a = Begin(state, WaitKind::SecondsRealtime);
    state->until = Time::RealtimeSinceStartup() + w.seconds;
    return a;
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return Begin(state, WaitKind::NextFrame);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForFixedUpdate) {
    return Begin(state, WaitKind::FixedUpdate);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    return Begin(state, WaitKind::EndOfFrame);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    auto a = Begin(state, WaitKind::Until);
    state->predicate = std::move(w.predicate);
    state->predicateWhile = false;
    return a;
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    auto a = Begin(state, WaitKind::Until);
    state->predicate = std::move(w.predicate);
    state->predicateWhile = true;
    return a;
}

// A finished nested routine passes control straight to its parent within the same step. A root has
// no continuation, so control falls back to Step.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->current = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

// The child takes over the state so that its own waits land where the scheduler looks. Returning
// its handle starts it at once, without a frame in between.
std::coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(Handle parent) noexcept {
    Handle c = child->_handle;
    c.promise().state = state;
    c.promise().continuation = parent;
    if (state) {
        state->current = c;
        state->wait = WaitKind::Child;
    }
    return c;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

bool RoutineHandle::IsRunning() const {
    auto s = _state.lock();
    return s && !s->finished && !s->stopped;
}

// Only sets the flag. Resume skips the routine from then on, and a later Collect destroys its
// frame.
void RoutineHandle::Stop() {
    if (auto s = _state.lock()) s->stopped = true;
}

RoutineHandle RoutineScheduler::Start(const Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto state = std::make_shared<RoutineState>();
    // The state now owns the coroutine frame, so the destructor of the argument no longer destroys
    // it.
    state->root = routine.Release();
    state->root.promise().state = state.get();
    state->current = state->root;
    state->owner = owner;
    _routines.push_back(state);
    Step(*state);
    RoutineHandle handle(state);
    if (state->finished) Collect();
    return handle;
}

void RoutineScheduler::Step(RoutineState& s) {
    s.wait = WaitKind::None;
    s.running = true;
    s.current.resume();
    s.running = false;
    // The root decides: a nested routine that ends merely continues its parent.
    if (s.root.done()) s.finished = true;
}

void RoutineScheduler::Resume(Phase phase) {
    // Routines may start or stop others while being stepped, which changes the list. The copy
    // keeps the loop and the states valid, and newly started routines are first considered in a
    // later phase.
    _snapshot = _routines;
    const int frame = Time::FrameCount();
    const long fixedStep = Time::FixedStepCount();
    g_inEndOfFrame = phase == Phase::EndOfFrame;
    for (auto& sp : _snapshot) {
        RoutineState& s = *sp;
        if (s.finished || s.stopped) continue;
        bool ready = false;
        switch (phase) {
            case Phase::AfterFixedUpdate:
                ready = s.wait == WaitKind::FixedUpdate && fixedStep > s.requestedFixedStep;
                break;
            case Phase::EndOfFrame:
                // A wait begun during the update of frame 7 ends at the close of frame 7; one
                // begun in that end-of-frame phase lasts until frame 8.
                ready = s.wait == WaitKind::EndOfFrame && (!s.inEndOfFrame || frame > s.requestedFrame);
                break;
            case Phase::AfterUpdate:
                // None of the waits below can end in the frame they began in, so even a wait of
                // zero seconds lasts until the next frame.
                if (frame <= s.requestedFrame) break;
                switch (s.wait) {
                    case WaitKind::NextFrame: ready = true; break;
                    case WaitKind::Seconds: ready = Time::CurrentTime() >= s.until; break;
                    case WaitKind::SecondsRealtime: ready = Time::RealtimeSinceStartup() >= s.until; break;
                    // The flag is false for WaitUntil and true for WaitWhile, so the first ends
                    // when the predicate gives true and the second when it gives false. An empty
                    // predicate counts as fulfilled.
                    case WaitKind::Until: ready = !s.predicate || (s.predicate() != s.predicateWhile); break;
                    default: break;
                }
                break;
        }
        if (ready) Step(s);
    }
    g_inEndOfFrame = false;
    _snapshot.clear();
    Collect();
}

// A routine that stops its own owner's routines is only flagged here and still runs on to its next
// wait.
void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& s : _routines)
        if (s->owner == owner) s->stopped = true;
    Collect();
}

void RoutineScheduler::StopAll() {
    for (auto& s : _routines) s->stopped = true;
    Collect();
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (auto& s : _routines)
        if (!s->finished && !s->stopped) ++n;
    return n;
}

void RoutineScheduler::Collect() {
    // A routine that stops itself is still on the stack; its frame goes once it has suspended.
    for (size_t i = 0; i < _routines.size();) {
        RoutineState& s = *_routines[i];
        if ((s.finished || s.stopped) && !s.running) {
            // Destroying the root frame also destroys the Routine objects living in it, and with
            // them the frames of nested routines.
            if (s.root) s.root.destroy();
            s.root = {};
            s.finished = true;
            _routines.erase(_routines.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace engine
