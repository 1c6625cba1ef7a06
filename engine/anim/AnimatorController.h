// The shared description of an animator: parameters, states with clips, transitions and state behaviours.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class Animator;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is set
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

// What a state callback is told about the state.
struct AnimatorStateInfo {
    int32_t shortNameHash = 0;
    std::string_view name;
    float normalizedTime = 0.0f;  // whole part counts completed loops
    float length = 0.0f;          // of the state's clip, in clip seconds
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

// Code attached to a state of a controller; one instance is shared by every animator using the controller,
// so keep per-animator data in the animator's parameters or on the animated object.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}
};

struct AnimatorState {
    std::string name;
    int32_t hash = 0;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: the state then just holds
    float speed = 1.0f;
    std::string speedParameter;  // a float parameter that multiplies `speed` when set
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

struct AnimatorTransition {
    int from = -1;  // state index; -1 is "any state"
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the source state
    bool canTransitionToSelf = false;  // any-state transitions only
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = "Controller") : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    // Hash of a state or parameter name, stable across runs (32-bit FNV-1a).
    static int32_t StringToHash(std::string_view text);

    // Built by code, so naming a parameter twice or a state that was not added asserts (release: logged, and
    // the call is dropped; a transition to an unknown state is never taken).
    AnimatorController& AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.0f);
    // The first state added is the default unless SetDefaultState names another. Returns the state index.
    int AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr, float speed = 1.0f);
    AnimatorState& State(int index) { return _states.at(static_cast<size_t>(index)); }
    void SetDefaultState(std::string_view name);

    // Transitions are tried in the order added, "any state" ones before those of the current state.
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to,
                                      std::vector<AnimatorCondition> conditions = {});
    AnimatorTransition& AddAnyStateTransition(std::string_view to, std::vector<AnimatorCondition> conditions = {});
    void AddBehaviour(std::string_view state, std::shared_ptr<StateMachineBehaviour> behaviour);

    int FindState(std::string_view name) const;
    int FindStateByHash(int32_t hash) const;
    int FindParameter(std::string_view name) const;

    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    int DefaultState() const { return _defaultState; }
    // Every clip of the states, in state order, without repeats.
    std::vector<std::shared_ptr<const AnimationClip>> AnimationClips() const;

private:
    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    int _defaultState = 0;
};

// Shorthands for conditions.
AnimatorCondition IfTrigger(std::string parameter);  // a trigger or a true bool
AnimatorCondition IfNot(std::string parameter);
AnimatorCondition IfGreater(std::string parameter, float threshold);
AnimatorCondition IfLess(std::string parameter, float threshold);

}  // namespace engine
