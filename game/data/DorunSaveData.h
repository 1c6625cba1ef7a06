// The earlier game's save as gathered for the conversion. A currency of -1 means that the save held none.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/data/SavedItem.h"

namespace Tierfall {

class DorunSaveData {
public:
    static constexpr double NO_CURRENCY = -1.0;

    int32_t CurrentArea() const { return _currentArea; }
    int64_t CurrentScore() const { return _currentScore; }
    int64_t HighScore() const { return _highScore; }
    double Coins() const { return _coins; }
    double Booster1() const { return _booster1; }
    double Booster2() const { return _booster2; }
    int32_t CurrentLevel() const { return _currentLevel; }
    int32_t CurrentLoginDay() const { return _currentLoginDay; }
    const std::vector<SavedSkin>& BallSkins() const { return _ballSkins; }
    const std::vector<SavedSkin>& BackgroundSkins() const { return _backgroundSkins; }

    int32_t _currentArea = 1;
    int64_t _currentScore = 0;
    int64_t _highScore = 0;
    double _coins = NO_CURRENCY;
    double _booster1 = NO_CURRENCY;
    double _booster2 = NO_CURRENCY;
    int32_t _currentLevel = 1;
    int32_t _currentLoginDay = 1;
    std::vector<SavedSkin> _ballSkins;
    std::vector<SavedSkin> _backgroundSkins;

    // "CurrentArea", "CurrentLevel", "CurrentScore", "HighScore", "Coins", "Booster1", "Booster2", "BallSkins" and
    // "BackgroundSkins" (skin ids, each followed by " - ").
    std::map<std::string, std::string> GetData() const;
    // The gathered save in the log, framed by lines of stars.
    void PrintData() const;

    // A number as the log shows it: the shortest text that reads back to the same double.
    static std::string NumberText(double value);
};

}  // namespace Tierfall
