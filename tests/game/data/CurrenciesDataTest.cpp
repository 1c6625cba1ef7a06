/*
 * Tests the player's wallet: how balances load, change, are announced and reach the file.
 * MakeWallet builds a wallet from authored JSON, Init merges the saved file into it and repairs
 * what is unusable, and InitSystems connects it to the bus on which the ear listens. Credits and
 * debits are written immediately, so the tests read the file straight after a change, or delete it
 * first to see whether a change writes it. A second wallet on the same folder plays the next
 * start.
 */
#include "game/data/CurrenciesData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/PersistenceDataSystem.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/ServiceLocator.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace Tierfall;
using engine::LogCapture;
using engine::LogLevel;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Records every wallet notice as "+type:amount=total" or "-type:amount=total".
class WalletEar : public engine::Component {
public:
    // Kept in order of arrival, so a test can check the sequence of notices as well as their
    // content.
    std::vector<std::string> heard;
    void OnAdd(Ostrel::AddResources e) { heard.push_back("+" + Text(e.Currency, e.CurrentValue)); }
    void OnRemove(Ostrel::RemoveResources e) { heard.push_back("-" + Text(e.Currency, e.CurrentValue)); }

private:
    // The total is the balance after the change: 50 coins added to 100 give "0:50=150", where 0 is
    // the number of the Coins type.
    static std::string Text(const Currency& c, int total) {
        return std::to_string(static_cast<int>(c.CurrencyType)) + ":" + std::to_string(c.Value) + "=" +
               std::to_string(total);
    }
};

// The exact file after a first start or a reset, compared as text, so field order and spacing
// count. A _boosterInFlight of 0 means no booster is at work, as 0 is Coins and no booster kind.
constexpr const char* FRESH =
    R"({"_resourcesList":[{"CurrencyType":0,"Value":100,"InitValue":100},{"CurrencyType":1,"Value":2,"InitValue":2}],)"
    R"("_boostersAmountEachRV":3,"_boosterInFlight":0})";

// The ear is subscribed from the start, but a wallet stays silent until a test passes it the bus
// through InitSystems.
class CurrenciesDataTest : public testing_support::EngineFixture {
protected:
    CurrenciesDataTest() {
        bus = Ostrel::ServiceLocator::AddSystem<Ostrel::MessengerSystem>();
        Ostrel::ServiceLocator::AddSystem<PersistenceDataSystem>();
        ear = engine::GameObject::Create("ear")->AddComponent<WalletEar>();
        bus->AddListener<&WalletEar::OnAdd>(ear);
        bus->AddListener<&WalletEar::OnRemove>(ear);
        Frames(1);
    }
    // A wallet of coins (100 at reset) and Booster1 (2 at reset), as the player-data asset would author it.
    std::unique_ptr<CurrenciesData> MakeWallet() {
        // The authored values are 0, so a balance of 100 or 2 after Init must come from InitValue.
        auto wallet = std::make_unique<CurrenciesData>();
        const bool ok = engine::FromJson(R"({"_resourcesList":[{"CurrencyType":0,"Value":0,"InitValue":100},)"
                                         R"({"CurrencyType":1,"Value":0,"InitValue":2}],"_boostersAmountEachRV":3})",
                                         *wallet);
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns the wallet.
        EXPECT_TRUE(ok);
        return wallet;
    }
    std::string File() const { return data.File(CurrenciesData::DATA_PATH); }
    int Coins(const CurrenciesData& w) const { return w.GetResources(CurrencyType::Coins); }

    testsupport::ScopedDataFolder data;
    Ostrel::MessengerSystem* bus = nullptr;
    WalletEar* ear = nullptr;
};

}  // namespace

TEST_F(CurrenciesDataTest, FreshInstallStartsAtTheInitialAmountsAndWritesTheFile) {
    auto wallet = MakeWallet();
    wallet->Init(5.0f, true);
    // Init alone created this file; no change or ForceSave came before.
    EXPECT_EQ(ReadFile(File()), FRESH);
    EXPECT_EQ(Coins(*wallet), 100);
    EXPECT_EQ(wallet->BoostersAmountEachRV(), 3);
}

TEST_F(CurrenciesDataTest, ABoosterShotButNeverFinishedIsGivenBackOnceAtTheNextStart) {
    // The run was killed with a booster of kind 1 at work: it had been debited from 2 to 1.
    WriteFile(File(), R"({"_resourcesList":[{"CurrencyType":0,"Value":100,"InitValue":100},)"
                      R"({"CurrencyType":1,"Value":1,"InitValue":2}],"_boostersAmountEachRV":3,"_boosterInFlight":1})");
    auto wallet = MakeWallet();
    wallet->Init(5.0f, true);
    // The saved 1 plus the booster given back makes 2, and the marker returns to Coins, meaning
    // none.
    EXPECT_EQ(wallet->GetResources(CurrencyType::Booster1), 2);
    EXPECT_EQ(wallet->BoosterInFlight(), CurrencyType::Coins);
    // Saves the cleared marker together with the balance. If the old marker stayed in the file,
    // the next start would give the booster back again and reach 3.
    wallet->ForceSave();
    auto again = MakeWallet();
    again->Init(5.0f, true);
    EXPECT_EQ(again->GetResources(CurrencyType::Booster1), 2);

    // A marker of no booster kind gives nothing back.
    WriteFile(File(), R"({"_resourcesList":[{"CurrencyType":0,"Value":100,"InitValue":100}],"_boosterInFlight":7})");
    // The marker 7 names no booster kind, so the coins stay at the 100 in the file.
    auto coins = MakeWallet();
    coins->Init(5.0f, true);
    EXPECT_EQ(Coins(*coins), 100);
}

TEST_F(CurrenciesDataTest, CreditsAndDebitsAreAnnouncedAndWrittenAtOnce) {
    auto wallet = MakeWallet();
    wallet->Init(5.0f, true);
    wallet->InitSystems(bus);

    wallet->AddResources(Currency(CurrencyType::Coins, 50));
    EXPECT_NE(ReadFile(File()).find(R"("Value":150)"), std::string::npos);
    EXPECT_TRUE(wallet->RemoveResources(Currency(CurrencyType::Booster1, 2)));  // exactly what is held
    EXPECT_EQ(wallet->GetResources(CurrencyType::Booster1), 0);
    // The search text includes the currency type, so a zero in another entry cannot match.
    EXPECT_NE(ReadFile(File()).find(R"({"CurrencyType":1,"Value":0,)"), std::string::npos);
    // A set is announced as a credit of the whole new amount, hence "+0:7=7" and not the
    // difference of -143 from 150.
    wallet->SetResources(Currency(CurrencyType::Coins, 7), true);
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"+0:50=150", "-1:2=0", "+0:7=7"}));
    // Each change was already written, so nothing is left for the delayed save.
    EXPECT_FALSE(wallet->IsDirty());
}

TEST_F(CurrenciesDataTest, RefusedChangesLeaveTheBalanceTheFileAndTheBusAlone) {
    struct Case {
        const char* name;
        std::function<bool(CurrenciesData&)> apply;  // false when the wallet answered "refused"
        // Negative amounts are logged as errors. A shortage or a missing entry is an ordinary "no"
        // and logs none.
        bool logged;
    };
    const Case cases[] = {
        {"one more than held", [](CurrenciesData& w) { return w.RemoveResources(Currency(CurrencyType::Coins, 101)); },
         false},
        {"debit of a type without entry",
         [](CurrenciesData& w) { return w.RemoveResources(Currency(CurrencyType::Booster2, 0)); }, false},
        {"negative debit", [](CurrenciesData& w) { return w.RemoveResources(Currency(CurrencyType::Coins, -5)); },
         true},
        {"negative credit",
         [](CurrenciesData& w) {
             // AddResources has no answer to pass on, so the lambda returns false to fit the
             // table; the refusal shows in the balance, the bus and the file.
             w.AddResources(Currency(CurrencyType::Coins, -500));
             return false;
         },
         true},
        {"negative balance",
         [](CurrenciesData& w) {
             w.SetResources(Currency(CurrencyType::Coins, -1), true);
             return false;
         },
         true},
    };
    for (const Case& c : cases) {
        auto wallet = MakeWallet();
        wallet->Init(5.0f, true);
        wallet->InitSystems(bus);
        ear->heard.clear();
        // Init has just written the file. With it removed, any write by the refused change would
        // bring it back.
        std::filesystem::remove(File());
        // Opened after Init, so only errors from the change itself are counted.
        LogCapture log;
        EXPECT_FALSE(c.apply(*wallet)) << c.name;
        EXPECT_EQ(Coins(*wallet), 100) << c.name;
        EXPECT_TRUE(ear->heard.empty()) << c.name;
        EXPECT_FALSE(FileExists(File())) << c.name;
        EXPECT_EQ(log.CountAtLevel(LogLevel::Error), c.logged ? 1 : 0) << c.name;
        EXPECT_FALSE(wallet->HasEnoughCoins(101)) << c.name;
    }
}

TEST_F(CurrenciesDataTest, TypeWithoutEntryIsNotCreditedButTheFileIsStillWritten) {
    auto wallet = MakeWallet();
    wallet->Init(5.0f, true);
    wallet->InitSystems(bus);
    std::filesystem::remove(File());
    // Unlike a refused change, this credit still saves the wallet: the deleted file comes back
    // with its amounts unchanged.
    wallet->AddResources(Currency(CurrencyType::Booster2, 4));
    EXPECT_EQ(wallet->GetResources(CurrencyType::Booster2), 0);
    // Even an amount of 0 is not "enough" here: a missing entry is different from a balance of
    // zero.
    EXPECT_FALSE(wallet->HasEnoughResources(Currency(CurrencyType::Booster2, 0)));
    EXPECT_TRUE(ear->heard.empty());
    EXPECT_EQ(ReadFile(File()), FRESH);
}

TEST_F(CurrenciesDataTest, QuietSetAndMissingBusChangeTheAmountWithoutNotice) {
    auto wallet = MakeWallet();
    wallet->Init(5.0f, true);
    // The legacy conversion sets amounts before any bus exists.
    wallet->SetResources(Currency(CurrencyType::Coins, 40), false);
    EXPECT_EQ(Coins(*wallet), 40);
    LogCapture log;
    // InitSystems was never called, so the credit goes through, 40 + 1 = 41, and only the notice
    // is replaced by a warning.
    wallet->AddResources(Currency(CurrencyType::Coins, 1));
    EXPECT_EQ(Coins(*wallet), 41);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no event bus is set"));
    EXPECT_TRUE(ear->heard.empty());
}

TEST_F(CurrenciesDataTest, CreditPastTheLargestAmountStopsThere) {
    auto wallet = MakeWallet();
    wallet->Init(5.0f, true);
    wallet->SetResources(Currency(CurrencyType::Coins, 2147483600), false);
    // The true sum, 2147483600 + 1000 = 2147484600, is 953 past the largest 32-bit int; the
    // balance stops at that limit and does not wrap to a negative number.
    wallet->AddResources(Currency(CurrencyType::Coins, 1000));
    EXPECT_EQ(Coins(*wallet), 2147483647);
}

TEST_F(CurrenciesDataTest, AmountsSurviveARestart) {
    {
        auto wallet = MakeWallet();
        wallet->Init(5.0f, true);
        wallet->InitSystems(bus);
        wallet->AddResources(Currency(CurrencyType::Coins, 25));
        EXPECT_TRUE(wallet->RemoveResources(Currency(CurrencyType::Booster1, 1)));
    }
    // The first wallet was destroyed without a ForceSave, so these amounts rest on the writes made
    // by each change: 100 + 25 and 2 - 1.
    auto wallet = MakeWallet();
    wallet->Init(5.0f, true);
    EXPECT_EQ(Coins(*wallet), 125);
    EXPECT_EQ(wallet->GetResources(CurrencyType::Booster1), 1);
}

TEST_F(CurrenciesDataTest, UnusableFilesGiveTheInitialAmountsAndAreLogged) {
    // A broken file is moved aside and replaced by the initial amounts.
    WriteFile(File(), R"({"_resourcesList":[{"CurrencyType":0,"Val)");
    {
        LogCapture log;
        auto wallet = MakeWallet();
        wallet->Init(5.0f, true);
        EXPECT_EQ(Coins(*wallet), 100);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "currencies_data.json is not valid JSON"));
        EXPECT_EQ(ReadFile(File()), FRESH);
        int copies = 0;
        // The part of the name after the prefix varies, so copies are counted by how the name
        // begins; rfind from position 0 matches only there.
        for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
            copies += entry.path().filename().string().rfind("currencies_data.json.corrupt-", 0) == 0;
        EXPECT_EQ(copies, 1);
    }
    // A negative amount is read as nothing.
    WriteFile(File(), R"({"_resourcesList":[{"CurrencyType":0,"Value":-30,"InitValue":100}]})");
    // A second capture, so warnings about the broken file above cannot satisfy the check below.
    LogCapture log;
    auto wallet = MakeWallet();
    wallet->Init(5.0f, true);
    // The entry exists and its amount becomes 0; the initial 100 is only for entries the file
    // lacks.
    EXPECT_EQ(Coins(*wallet), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "holds a negative amount (-30)"));
}

TEST_F(CurrenciesDataTest, ResetPutsEveryEntryBackToItsInitialAmount) {
    auto wallet = MakeWallet();
    wallet->Init(5.0f, true);
    wallet->SetResources(Currency(CurrencyType::Coins, 3), false);
    wallet->SetResources(Currency(CurrencyType::Booster1, 9), false);
    // Passing true also writes the file, which is why it can be compared right away although both
    // sets above were quiet.
    wallet->Reset(true);
    EXPECT_EQ(ReadFile(File()), FRESH);
    EXPECT_EQ(wallet->ResourcesList().size(), 2u);
}

// A file that lacks an entry the wallet holds would drop every later credit of that kind for good: the entry
// comes back at its initial amount, what cannot be an entry goes, and the repaired file is written at once.
TEST_F(CurrenciesDataTest, AFileCannotTakeAnEntryAwayAndEarnedCoinsAreKept) {
    struct Case {
        const char* name;
        const char* file;
        int coins;  // after the read
        int booster1;
    };
    // Currency 9 is dropped and both known entries return at 100 and 2. The coins at -30 are read
    // as 0 while the 5 boosters stay. Of the two coin entries the first, 7, wins and the 9 is
    // dropped.
    const Case cases[] = {
        {"no entries", R"({"_resourcesList":[]})", 100, 2},
        {"an unknown currency", R"({"_resourcesList":[{"CurrencyType":9,"Value":40,"InitValue":0}]})", 100, 2},
        {"a negative amount and initial amount",
         R"({"_resourcesList":[{"CurrencyType":1,"Value":5,"InitValue":2},{"CurrencyType":0,"Value":-30,"InitValue":-1}]})",
         0, 5},
        {"an entry listed twice",
         R"({"_resourcesList":[{"CurrencyType":0,"Value":7,"InitValue":100},{"CurrencyType":0,"Value":9,"InitValue":100}]})",
         7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(File(), c.file);
        {
            LogCapture log;
            auto wallet = MakeWallet();
            wallet->Init(5.0f, true);
            wallet->InitSystems(bus);
            EXPECT_EQ(Coins(*wallet), c.coins);
            EXPECT_EQ(wallet->GetResources(CurrencyType::Booster1), c.booster1);
            EXPECT_EQ(wallet->ResourcesList().size(), 2u);
            EXPECT_GE(log.CountAtLevel(LogLevel::Warning), 1);
            // Checked before the credit below, which writes the file too and would hide a repair
            // left only in memory.
            EXPECT_NE(ReadFile(File()), c.file) << "the repair was not written back";
            wallet->AddResources(Currency(CurrencyType::Coins, 25));
        }
        LogCapture log;
        auto wallet = MakeWallet();
        wallet->Init(5.0f, true);
        // The credit has to land in the repaired entry: the coins read as 0 give 25 at the next
        // start, and the missing entry 125.
        EXPECT_EQ(Coins(*wallet), c.coins + 25);
        // A silent second start shows that the repaired file needs no further repair. The message
        // after << is evaluated only when the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    }
    WriteFile(File(), R"({"_boostersAmountEachRV":-4})");
    auto wallet = MakeWallet();
    wallet->Init(5.0f, true);
    // The -4 in the file is not taken over, and the authored 3 stays.
    EXPECT_EQ(wallet->BoostersAmountEachRV(), 3);
}
