// Plays clips by name on its object without a state machine (the simple "legacy" way), one at a time.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationPlayer : public Component {
public:
    AnimationPlayer() = default;
    // A copy shares the clips and starts stopped.
    AnimationPlayer(const AnimationPlayer& other);

    void AddClip(std::shared_ptr<const AnimationClip> clip);
    std::shared_ptr<const AnimationClip> GetClip(std::string_view name) const;
    // The first clip added, played by Play() and on enable when playAutomatically is set.
    std::shared_ptr<const AnimationClip> DefaultClip() const;
    bool PlayAutomatically() const { return _playAutomatically; }
    void SetPlayAutomatically(bool play) { _playAutomatically = play; }
    bool Unscaled() const { return _unscaled; }
    void SetUnscaled(bool unscaled) { _unscaled = unscaled; }

    // Restarts the named clip from its start; false when there is no such clip.
    bool Play(std::string_view name);
    bool Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    bool IsPlaying(std::string_view name) const;
    float Time() const { return _time; }
    // Moves the playing clip by dt seconds (Update does this with the frame time) and fires its events.
    void Step(float dt);
    int AddEventListener(std::function<void(std::string_view clip, std::string_view eventName)> callback);

    void OnEnable() override;
    void Update() override;

private:
    std::vector<std::shared_ptr<const AnimationClip>> _clips;
    bool _playAutomatically = true;
    bool _unscaled = false;
    // Runtime.
    std::shared_ptr<const AnimationClip> _playingClip;
    ClipBinding _binding;
    float _time = 0.0f;
    bool _playing = false;
    bool _justStarted = false;
    std::vector<std::function<void(std::string_view, std::string_view)>> _listeners;
};

}  // namespace engine
