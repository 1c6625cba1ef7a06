// One debug action for testers: a key that names it, a one-line description, and what it does.
#pragma once

#include <string>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace Tierfall {

class ShortCut {
public:
    explicit ShortCut(engine::KeyCode key) : _key(key) {}
    virtual ~ShortCut() = default;
    ShortCut(const ShortCut&) = delete;
    ShortCut& operator=(const ShortCut&) = delete;

    engine::KeyCode Key() const { return _key; }

    // Runs the action when its key was released this frame (the game does not call it: keys are labels).
    void CheckShortCut() {
        if (engine::Input::GetKeyUp(_key)) Execute();
    }
    void ForceShortCut() { Execute(); }
    std::string GetShortCutInfo() const { return ShortCutInfo(); }
    // Why the action cannot run in this build (its feature is not in the game yet); empty when it can.
    virtual std::string Unavailable() const { return {}; }

protected:
    virtual void Execute() {}
    virtual std::string ShortCutInfo() const { return {}; }

private:
    engine::KeyCode _key;
};

}  // namespace Tierfall
