/*
 * Follows a changed record from GameSettings::Deserialize to the places that use it: the engine's
 * gravity, the piece material, the project settings and the change callback. Load and Init run
 * first, and their effect on gravity is checked before anything is changed.
 */
#include "game/data/GameSettings.h"

#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "support/EngineFixture.h"

using namespace Tierfall;

using GameSettingsTest = testing_support::EngineFixture;

TEST_F(GameSettingsTest, ChangedConfigurationReachesItsRecordThePhysicsAndTheCallback) {
    GameSettings settings;
    settings.Load();
    settings.Init();
    EXPECT_EQ(engine::Physics::Gravity(), glm::vec3(0.0f, -40.0f, 0.0f));
    EXPECT_EQ(settings.LevelsProgressiondata().GetLevelData(1).TargetTier(), 5);

    int changes = 0;
    // Attached after Load and Init, so the final count of 2 stands for the two Deserialize calls.
    settings.OnDataChangedCallback = [&] { ++changes; };
    EXPECT_EQ(settings.Deserialize("PhysicsGameData", R"({"_gravity":-9.5,"bounciness":0.7})"), nullptr);
    EXPECT_EQ(engine::Physics::Gravity(), glm::vec3(0.0f, -9.5f, 0.0f));
    EXPECT_FLOAT_EQ(settings.PiecePhysicMaterial()->Bounciness(), 0.7f);
    (void)settings.Deserialize("RemoteSettingsData", R"({"TimeMaxFetchingConfig":1.25})");
    EXPECT_FLOAT_EQ(settings.ProjectData().RemoteSettingsData().TimeMaxFetchingConfig, 1.25f);
    EXPECT_EQ(changes, 2);

    // The three assets' texts, joined: project settings first.
    const std::string text = settings.Serialize();
    // rfind with position 0 can match at the very start alone, which makes this a prefix test.
    EXPECT_EQ(text.rfind(R"({"keyData":["Type","Json"],"valueData":["RemoteSettingsData",)", 0), 0u);
    EXPECT_NE(text.find(R"(\"_gravity\":-9.5)"), std::string::npos);
}
