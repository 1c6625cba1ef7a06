// The menu screens' timings, texts and colours as the designers set them (assets/config/ui_screens.json);
// built-in defaults when the asset is missing or broken.
#pragma once

#include <string>

#include <glm/vec4.hpp>

namespace Tierfall {

struct ScreensConfig {
    static constexpr const char* ASSET_PATH = "config/ui_screens.json";

    float levelUpWaitTime = 1.0f;
    float fadeDuration = 0.3f;

    std::string levelUpTitle = "升级!";
    std::string levelUpCaption = "等级";
    std::string continueText = "继续";
    std::string levelUpRvTitle = "升级奖励";
    std::string rewardText = "领取";
    std::string failureTitle = "游戏结束";
    std::string scoreCaption = "分数";
    std::string bestScoreCaption = "最高分";
    std::string reviveText = "复活";
    std::string noThanksText = "不用了";
    std::string settingsTitle = "设置";
    std::string soundText = "音效";
    std::string vibrationText = "震动";
    std::string resetGameText = "重置游戏";
    std::string resetQuestion = "清除全部进度, 从头开始?";
    std::string acceptText = "确定";
    std::string cancelText = "取消";
    std::string closeText = "关闭";
    std::string tutorialText = "左右拖动, 松手放球";

    glm::vec4 panelColor{0.99f, 0.96f, 0.92f, 1.0f};
    glm::vec4 headerColor{0.52f, 0.36f, 0.86f, 1.0f};
    glm::vec4 inkColor{0.30f, 0.22f, 0.45f, 1.0f};
    glm::vec4 goldColor{1.0f, 0.80f, 0.22f, 1.0f};
    glm::vec4 greenColor{0.28f, 0.78f, 0.42f, 1.0f};
    glm::vec4 redColor{0.96f, 0.42f, 0.38f, 1.0f};
    glm::vec4 blueColor{0.30f, 0.62f, 0.98f, 1.0f};
    glm::vec4 dimColor{0.10f, 0.06f, 0.22f, 0.55f};

    // Reads the asset over the defaults; false (logged) when it cannot be used.
    bool Load(const std::string& relative = ASSET_PATH);

    template <class V>
    void Fields(V& v) {
        v("levelUpWaitTime", levelUpWaitTime);
        v("fadeDuration", fadeDuration);
        v("levelUpTitle", levelUpTitle);
        v("levelUpCaption", levelUpCaption);
        v("continueText", continueText);
        v("levelUpRvTitle", levelUpRvTitle);
        v("rewardText", rewardText);
        v("failureTitle", failureTitle);
        v("scoreCaption", scoreCaption);
        v("bestScoreCaption", bestScoreCaption);
        v("reviveText", reviveText);
        v("noThanksText", noThanksText);
        v("settingsTitle", settingsTitle);
        v("soundText", soundText);
        v("vibrationText", vibrationText);
        v("resetGameText", resetGameText);
        v("resetQuestion", resetQuestion);
        v("acceptText", acceptText);
        v("cancelText", cancelText);
        v("closeText", closeText);
        v("tutorialText", tutorialText);
        v("panelColor", panelColor);
        v("headerColor", headerColor);
        v("inkColor", inkColor);
        v("goldColor", goldColor);
        v("greenColor", greenColor);
        v("redColor", redColor);
        v("blueColor", blueColor);
        v("dimColor", dimColor);
    }
};

}  // namespace Tierfall
