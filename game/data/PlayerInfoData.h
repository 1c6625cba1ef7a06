// Who the player is to the analytics side: the user id and the A/B test attributes, "player_info_data.json".
#pragma once

#include <cstdint>
#include <string>

#include "game/data/PersistenceData.h"

namespace Tierfall {

// Holds the user id and two attribute records, and hands them to a visitor through Fields, where
// the nested records list their own members in turn. Each setter replaces a whole value and marks
// the data changed, so to alter one attribute a caller copies the record, edits the copy and sets
// it back. A new object and a reset one hold the same values, because the member initialisers and
// InternalReset build them alike.
class PlayerInfoData : public PersistenceDataOf<PlayerInfoData> {
public:
    static constexpr const char* DATA_PATH = "player_info_data.json";
    // This is the four-letter text, not a null pointer or an empty string, so test for it by
    // comparing strings.
    static constexpr const char* NO_AB_TEST_CASE = "null";

    struct UserAttributes {
        int AbTestNumber = 0;
        std::string AbTestId;
        bool InABTest = false;
        bool NewUser = true;
        int64_t SessionCount = 0;

        // Leaves AbTestId empty rather than "null"; the starting and reset states go through the
        // constructor below instead.
        UserAttributes() = default;
        explicit UserAttributes(std::string abTestId) : AbTestId(std::move(abTestId)) {}

        template <class V>
        void Fields(V& v) {
            // These names are the keys in the saved file, so a renamed one no longer matches files
            // already written.
            v("AbTestNumber", AbTestNumber);
            v("AbTestId", AbTestId);
            v("InABTest", InABTest);
            v("NewUser", NewUser);
            v("SessionCount", SessionCount);
        }
    };
    // Application attributes: no fields yet, written as an empty object.
    struct AppAttributes {
        template <class V>
        void Fields(V&) {}
    };

    std::string DataPath() const override { return DATA_PATH; }

    const std::string& UserId() const { return _userId; }
    void SetUserId(std::string id) {
        _userId = std::move(id);
        SetDirty();
    }
    const UserAttributes& UserAttributesSettings() const { return _userAttributesSettings; }
    void SetUserAttributesSettings(UserAttributes a) {
        _userAttributesSettings = std::move(a);
        SetDirty();
    }
    const AppAttributes& AppAttributesSettings() const { return _appAttributesSettings; }
    void SetAppAttributesSettings(AppAttributes a) {
        _appAttributesSettings = a;
        SetDirty();
    }
    const std::string& AbTest() const { return _userAttributesSettings.AbTestId; }

    template <class V>
    void Fields(V& v) {
        v("_userId", _userId);
        v("_userAttributesSettings", _userAttributesSettings);
        v("_appAttributesSettings", _appAttributesSettings);
    }

protected:
    void InternalInit() override {}
    void InternalReset() override {
        _userId.clear();
        // Also brings NewUser back to true and SessionCount back to 0.
        _userAttributesSettings = UserAttributes(NO_AB_TEST_CASE);
        _appAttributesSettings = AppAttributes{};
        SetDirty();
    }

private:
    std::string _userId;
    UserAttributes _userAttributesSettings{NO_AB_TEST_CASE};
    AppAttributes _appAttributesSettings;
};

}  // namespace Tierfall
