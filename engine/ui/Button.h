// A button: its click runs when a press is released over it while it is interactable.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button final : public Selectable {
public:
    UiEvent<>& OnClick() { return _onClick; }

    void OnPointerClick(const PointerEventData& data) override;

private:
    UiEvent<> _onClick;
};

}  // namespace engine
