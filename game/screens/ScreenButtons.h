// The screens' pill buttons: the look of one colour (its outline a shade darker) and a button whose label
// follows a key of the strings table.
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/ui/LocalizedText.h"
#include "game/ui/UiWidgets.h"

namespace Tierfall::ScreenButtons {

inline UiWidgets::ButtonLook Look(const glm::vec4& color, float fontSize) {
    UiWidgets::ButtonLook look;
    look.color = color;
    look.outline = UiWidgets::Shade(color, 0.5f);
    look.fontSize = fontSize;
    return look;
}

template <class T>
T* KeyedButton(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos,
               const std::string& key, const UiWidgets::ButtonLook& look) {
    T* button = UiWidgets::PillButton<T>(name, parent, anchor, size, pos, "", look);
    LocalizedText::Bind(button->_textLbl.Get(), key);
    return button;
}

}  // namespace Tierfall::ScreenButtons
