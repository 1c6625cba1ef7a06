/*
 * Turns the gathered save into text, once as a map of names to values and once as log lines. Both
 * read the same fields; whole numbers go through std::to_string and the currencies, which are
 * doubles, through NumberText.
 */
#include "game/data/DorunSaveData.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace Tierfall {

namespace {

// The separator also follows the last id: skins 3 and 7 give "3 - 7 - ", and an empty list gives
// an empty text.
std::string SkinIds(const std::vector<SavedSkin>& skins) {
    std::string text;
    for (const SavedSkin& skin : skins) text += std::to_string(skin.id) + " - ";
    return text;
}

}  // namespace

std::string DorunSaveData::NumberText(double value) {
    // Handled before std::to_chars, which would spell these values "nan" and "inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    // std::to_chars writes no terminating zero, so the text is built from the range up to end.
    // 12.0 gives "12" and 0.5 gives "0.5".
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::map<std::string, std::string> DorunSaveData::GetData() const {
    return {
        {"CurrentArea", std::to_string(_currentArea)},
        {"CurrentLevel", std::to_string(_currentLevel)},
        {"CurrentScore", std::to_string(_currentScore)},
        {"HighScore", std::to_string(_highScore)},
        {"Coins", NumberText(_coins)},
        {"Booster1", NumberText(_booster1)},
        {"Booster2", NumberText(_booster2)},
        {"BallSkins", SkinIds(_ballSkins)},
        {"BackgroundSkins", SkinIds(_backgroundSkins)},
    };
}

void DorunSaveData::PrintData() const {
    using engine::Debug::Log;
    Log("************************************");
    Log("CurrentArea: " + std::to_string(_currentArea));
    Log("CurrentScore: " + std::to_string(_currentScore));
    Log("HighScore: " + std::to_string(_highScore));
    Log("Coins: " + NumberText(_coins));
    Log("Booster1: " + NumberText(_booster1));
    Log("Booster2: " + NumberText(_booster2));
    Log("CurrentLevel: " + std::to_string(_currentLevel));
    // The login day appears only here; GetData() has no entry for it.
    Log("CurrentLoginDay: " + std::to_string(_currentLoginDay));
    Log("BallSkins: ");
    for (const SavedSkin& skin : _ballSkins) Log("ID: " + std::to_string(skin.id));
    Log("BackgroundSkins: ");
    for (const SavedSkin& skin : _backgroundSkins) Log("ID: " + std::to_string(skin.id));
    Log("************************************");
}

}  // namespace Tierfall
