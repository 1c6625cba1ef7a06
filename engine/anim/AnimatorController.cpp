/*
 * Builds and searches the description that animators play from. Parameters, states and transitions
 * are kept in vectors in the order added, and a position there is the index that animators store.
 * Names are turned into indexes when a call is made, so states must be added before the
 * transitions, behaviours or default that name them. Lookups are linear and give -1 when nothing
 * matches.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {

// Works on unsigned values, so the multiplication wraps in a defined way, and on unsigned bytes,
// so non-ASCII text hashes alike on all platforms. "a" gives 0xE40C292C, returned as -468965076.
int32_t AnimatorController::StringToHash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

// Animators size their value arrays from this list when they reset, so add parameters before
// giving them the controller. A repeated name keeps its first definition.
AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                                     float defaultValue) {
    TF_ASSERT(FindParameter(name) < 0, "Animator controller " + _name + ": parameter " + name + " is already defined");
    if (FindParameter(name) >= 0) {
        Debug::LogWarning("Animator controller " + _name + ": parameter " + name + " is already defined");
        return *this;
    }
    _parameters.push_back({std::move(name), type, defaultValue});
    return *this;
}

int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    AnimatorState state;
    // Must come before the name is moved away on the next line.
    state.hash = StringToHash(name);
    state.name = std::move(name);
    state.clip = std::move(clip);
    state.speed = speed;
    _states.push_back(std::move(state));
    return static_cast<int>(_states.size()) - 1;
}

void AnimatorController::SetDefaultState(std::string_view name) {
    const int index = FindState(name);
    if (!TF_VERIFY(index >= 0, "Animator controller " + _name + ": no state named " + std::string(name))) return;
    // An unknown name returns earlier and leaves the default as it was.
    _defaultState = index;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                                      std::vector<AnimatorCondition> conditions) {
    AnimatorTransition t;
    t.from = FindState(from);
    t.to = FindState(to);
    t.conditions = std::move(conditions);
    // A failed lookup gives -1, which as a source would mean "any state", so both ends are changed
    // to -2.
    if (!TF_VERIFY(t.from >= 0 && t.to >= 0, "Animator controller " + _name + ": transition between unknown states " +
                                                  std::string(from) + " -> " + std::string(to)))
        t.from = t.to = -2;  // never taken
    _transitions.push_back(std::move(t));
    // The reference is for setting options such as the exit time straight away; adding another
    // transition may reallocate the vector and leave it dangling.
    return _transitions.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to,
                                                              std::vector<AnimatorCondition> conditions) {
    AnimatorTransition t;
    t.from = -1;
    t.to = FindState(to);
    t.conditions = std::move(conditions);
    if (!TF_VERIFY(t.to >= 0, "Animator controller " + _name + ": transition to unknown state " + std::string(to)))
        t.from = t.to = -2;
    _transitions.push_back(std::move(t));
    return _transitions.back();
}

void AnimatorController::AddBehaviour(std::string_view state, std::shared_ptr<StateMachineBehaviour> behaviour) {
    const int index = FindState(state);
    // Null behaviours are refused here because animators call them without a check.
    if (!TF_VERIFY(index >= 0 && behaviour,
                   "Animator controller " + _name + ": cannot attach a behaviour to " + std::string(state)))
        return;
    _states[static_cast<size_t>(index)].behaviours.push_back(std::move(behaviour));
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

// If two names share a hash, the state added first is found.
int AnimatorController::FindStateByHash(int32_t hash) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Compares pointers, not contents: states with clips A, B, none, A give A, B.
std::vector<std::shared_ptr<const AnimationClip>> AnimatorController::AnimationClips() const {
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    for (const AnimatorState& s : _states)
        if (s.clip && std::find(clips.begin(), clips.end(), s.clip) == clips.end()) clips.push_back(s.clip);
    return clips;
}

AnimatorCondition IfTrigger(std::string parameter) {
    return {AnimatorConditionMode::If, std::move(parameter), 0.0f};
}
AnimatorCondition IfNot(std::string parameter) { return {AnimatorConditionMode::IfNot, std::move(parameter), 0.0f}; }
// The comparison is strict: with a threshold of 5, a value of 5 fails. The same holds for IfLess.
AnimatorCondition IfGreater(std::string parameter, float threshold) {
    return {AnimatorConditionMode::Greater, std::move(parameter), threshold};
}
AnimatorCondition IfLess(std::string parameter, float threshold) {
    return {AnimatorConditionMode::Less, std::move(parameter), threshold};
}

}  // namespace engine
