/*
 * Checks the game's texts: choosing a language from the locale, loading and comparing tables,
 * looking up keys, filling marks, and formatting numbers and durations. The current language and
 * its tables are shared by the whole process, so the tests that switch language also put the
 * former one back. A switch is the point where tables are read and listeners are told. Damaged or
 * missing texts fall back to English or to the key itself.
 */
#include "game/data/Strings.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/Assets.h"
#include "game/base/TimeUtils.h"
#include "support/ScopedLanguage.h"
#include "support/TempFolder.h"

using namespace Tierfall;
using testsupport::ScopedEnv;
using testsupport::ScopedLanguage;

namespace {

// The "{0}", "{1}" ... marks of a text.
std::set<std::string> Placeholders(const std::string& text) {
    // A set, so a translation may reorder or repeat its marks without counting as different.
    std::set<std::string> found;
    // The search goes on one character after the last opening brace and not after its closing one,
    // so in "{x {0}}" the inner "{0}" is still found.
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        // With no closing brace from here on, no later mark can be complete either.
        if (close == std::string::npos) break;
        const std::string inner = text.substr(open + 1, close - open - 1);
        // The empty check is needed because the digit search finds nothing wrong in an empty
        // string, and "{}" would pass as a mark.
        if (!inner.empty() && inner.find_first_not_of("0123456789") == std::string::npos)
            found.insert(text.substr(open, close - open + 1));
    }
    return found;
}

// Every shipped table is a language the settings offer, each holds exactly the English keys, no text is blank,
// and a text takes the same arguments in every language (a translation that drops "{0}" loses the number).
TEST(Strings, EveryLanguageHasEveryKeyWithATextAndTheSameArguments) {
    std::set<std::string> shipped;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TIERFALL_ASSETS_DIR) / "strings"))
        shipped.insert(entry.path().stem().string());
    // Comparing sets catches both a table that is not offered and a language without a table,
    // whatever order the folder is read in.
    EXPECT_EQ(shipped, std::set<std::string>(Strings::Languages().begin(), Strings::Languages().end()));

    const auto english = Strings::Entries(Strings::ENGLISH);
    // Tables that all came out empty would agree with each other, so the English one must first
    // prove to be really loaded.
    ASSERT_GT(english.size(), 20u);
    for (const std::string& language : Strings::Languages()) {
        const auto entries = Strings::Entries(language);
        // Must stop the test on a mismatch, because the loop uses the same index for both lists.
        ASSERT_EQ(entries.size(), english.size()) << language;
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto& [key, text] = entries[i];
            // Comparing by index relies on Entries giving the keys of each language in the same
            // order.
            EXPECT_EQ(key, english[i].first) << language;
            EXPECT_NE(text.find_first_not_of(" \t\n"), std::string::npos) << language << ": " << key << " is blank";
            EXPECT_EQ(Placeholders(text), Placeholders(english[i].second)) << language << ": " << key;
        }
    }
}

TEST(Strings, LocaleNamesPickTheLanguage) {
    // "zu_ZA" starts with the same letter as "zh", so one letter is not enough to decide, and
    // "zh.GBK" has an encoding but no country. Names of languages without a table give English.
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"zh_CN.UTF-8", Strings::CHINESE}, {"zh_TW", Strings::CHINESE},  {"zh", Strings::CHINESE},
        {"zh.GBK", Strings::CHINESE},      {"en_US.UTF-8", Strings::ENGLISH}, {"C", Strings::ENGLISH},
        {"C.UTF-8", Strings::ENGLISH},     {"POSIX", Strings::ENGLISH},   {"", Strings::ENGLISH},
        {"zu_ZA", Strings::ENGLISH},       {"fr_FR.UTF-8", Strings::ENGLISH},
    };
    for (const auto& c : cases) EXPECT_EQ(Strings::LanguageOfLocale(c.locale), c.language) << c.locale;
}

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty names the locale, as the C library reads it.
TEST(Strings, TheLocaleVariablesAreReadInTheLibraryOrder) {
    // A null stands for an unset variable and "" for one set but empty; both are passed over. "C"
    // in LC_ALL does count as set, so it ends the search and gives English though the other two
    // say Chinese.
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        const char* language;
    } cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", Strings::CHINESE},
        {nullptr, nullptr, "zh_TW", Strings::CHINESE},
        {nullptr, nullptr, "en_US.UTF-8", Strings::ENGLISH},
        {nullptr, nullptr, "C", Strings::ENGLISH},
        {nullptr, nullptr, "", Strings::ENGLISH},
        {nullptr, nullptr, nullptr, Strings::ENGLISH},
        {"", "", "zh_CN.UTF-8", Strings::CHINESE},
        {"en_US.UTF-8", nullptr, "zh_CN.UTF-8", Strings::ENGLISH},
        {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", Strings::CHINESE},
        {"C", "zh_CN.UTF-8", "zh_CN.UTF-8", Strings::ENGLISH},
    };
    for (const auto& c : cases) {
        // Built anew on each pass, so no case sees the variables of the one before.
        ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
        EXPECT_EQ(Strings::LanguageFromLocale(), c.language)
            << (c.all ? c.all : "-") << " / " << (c.messages ? c.messages : "-") << " / " << (c.lang ? c.lang : "-");
    }
}

TEST(Strings, ASwitchChangesTextsAndDurationUnitsAndIsAnnouncedOnce) {
    // Sets English first, since the first checks depend on it, and restores the former language
    // when the test ends.
    ScopedLanguage restore(Strings::ENGLISH);
    int announced = 0;
    const int listener = Strings::LanguageChanged().Add([&] { ++announced; });
    EXPECT_EQ(Strings::Get("settings.title"), "Settings");
    EXPECT_EQ(TimeUtils::FormatTime(86400.0 + 3600, 2), "1d 1h");

    Strings::SetLanguage(Strings::CHINESE);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(Strings::Language(), Strings::CHINESE);
    EXPECT_EQ(Strings::Get("settings.title"), "设置");
    EXPECT_EQ(Strings::Format("hud.best_score", {Strings::Number(2048)}), "最高分:2,048");
    EXPECT_EQ(TimeUtils::FormatTime(86400.0 + 3600, 2), "1天 1小时");
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the limit of two units drops the 5
    // seconds.
    EXPECT_EQ(TimeUtils::FormatTime(3725, 2), "1小时 2分");
    // Fractions are cut off and not rounded, so 59.9 stays below a minute.
    EXPECT_EQ(TimeUtils::FormatTime(59.9, 2), "59秒");
    Strings::SetLanguage(Strings::CHINESE);
    EXPECT_EQ(announced, 1) << "the same language again is no change";

    engine::LogCapture log;
    // An unknown language falls back to English. As Chinese was in use, that is a real change, and
    // the count goes from 1 to 2.
    Strings::SetLanguage("fr");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no texts in the language \"fr\""));
    EXPECT_EQ(Strings::Language(), Strings::ENGLISH);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(TimeUtils::FormatTime(3725, 2), "1h 2m");
    // The listener refers to a local counter, so it has to be removed before the function returns.
    Strings::LanguageChanged().Remove(listener);
}

TEST(Strings, AMissingKeyShowsItselfAndIsLoggedOnce) {
    engine::LogCapture log;
    EXPECT_EQ(Strings::Get("no.such.key"), "no.such.key");
    // With no text there are no marks to fill, so the argument goes unused and the bare key comes
    // back.
    EXPECT_EQ(Strings::Format("no.such.key", {"7"}), "no.such.key");
    EXPECT_EQ(log.Count("no text for \"no.such.key\""), 1);
    EXPECT_FALSE(Strings::Has("no.such.key"));
    EXPECT_TRUE(Strings::Has("settings.title"));
}

// Tables are outside input: a broken one gives its keys, a member that is not a text is skipped, both logged,
// and the marks of a text are filled in one pass (an argument's own "{1}" stays as it is).
TEST(Strings, TablesFromOutsideAreReadSafelyAndMarksFilledOnce) {
    const std::string before = Strings::Language();
    testsupport::TempFolder root;
    std::filesystem::create_directories(root.File("strings"));
    // This table mixes a usable text with a number, and the Chinese one below breaks off before
    // its value.
    testsupport::WriteFile(root.File("strings/en.json"),
                           R"({"test.marks": "{0} and {1}, {0} again, {2} kept, {x} too", "test.count": 5})");
    testsupport::WriteFile(root.File("strings/zh-Hans.json"), R"({"test.marks": )");
    // English is set before the root moves, so the later call for Chinese is a real change and
    // reads the tables from the new folder.
    Strings::SetLanguage(Strings::ENGLISH);
    engine::Assets::SetRoot(root.Path());
    {
        engine::LogCapture log;
        Strings::SetLanguage(Strings::CHINESE);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "strings/zh-Hans.json is not a JSON object of texts"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"test.count\" is not a text; skipped"));
        // {0} becomes "x{1}" and {1} becomes "y". A second pass would turn the inserted "{1}" into
        // "y" as well. {2} has no argument and {x} is not a number, so both stay.
        EXPECT_EQ(Strings::Format("test.marks", {"x{1}", "y"}), "x{1} and y, x{1} again, {2} kept, {x} too")
            << "from English, the Chinese table being broken";
        EXPECT_EQ(Strings::Get("test.count"), "test.count");
        EXPECT_EQ(Strings::Get("settings.title"), "settings.title") << "a table without the key shows the key";
    }
    // The root has to go back before the switch, because the switch is what reads the tables.
    engine::Assets::SetRoot("");
    Strings::SetLanguage(Strings::ENGLISH);  // the shipped tables again
    Strings::SetLanguage(before);
    // Confirms that the shipped texts are back in the language the test started with, so later
    // tests do not see the temporary tables.
    EXPECT_EQ(Strings::Format("hud.best_score", {"9"}), before == Strings::CHINESE ? "最高分:9" : "Best: 9");
}

TEST(Strings, NumbersAreGroupedInThrees) {
    ScopedLanguage restore(Strings::ENGLISH);
    // The sign is not counted as a digit, so -999 gets no comma. LLONG_MIN has no positive
    // counterpart in long long, so simply negating it would overflow.
    const struct {
        long long value;
        const char* text;
    } cases[] = {
        {0, "0"},           {7, "7"},           {999, "999"},           {1000, "1,000"},
        {12345, "12,345"},  {999999, "999,999"}, {1234567, "1,234,567"}, {-1234, "-1,234"},
        {-999, "-999"},     {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(Strings::Number(c.value), c.text) << c.value;
}

TEST(Strings, TheSettingsSwitchGoesRoundTheLanguages) {
    const auto& all = Strings::Languages();
    std::set<std::string> seen;
    std::string language = all.front();
    // Takes as many steps as there are languages, noting each one it stands on.
    for (size_t i = 0; i < all.size(); ++i) {
        seen.insert(language);
        language = Strings::NextLanguage(language);
    }
    EXPECT_EQ(language, all.front());
    // Coming back to the start is not enough, as a function that returned its own argument would
    // do that too; the walk must also have visited them all.
    EXPECT_EQ(seen.size(), all.size());
    EXPECT_EQ(Strings::NextLanguage("fr"), all.front());
}

}  // namespace
