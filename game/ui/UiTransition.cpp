#include "game/ui/UiTransition.h"

#include "game/ui/UiScreen.h"

namespace UiPackage {

void UiTransition::Init(UiScreen* screen) {
    _screen = screen;
    OnInit();
}

void UiTransition::TranstionIn(Callback onFinished) {
    _onTransitionFinished = std::move(onFinished);
    PerformTransitionIn();
}

void UiTransition::TransitionOut(Callback onFinished) {
    _onTransitionFinished = std::move(onFinished);
    PerformTransitionOut();
}

void UiTransition::TransitionFinished() {
    // The callback may start the next transition and replace itself; run a copy.
    if (Callback callback = _onTransitionFinished) callback();
}

void UiTransition::Cancel() {
    _onTransitionFinished = nullptr;
    OnCancel();
}

}  // namespace UiPackage
