// The coin wallet and the skin catalogue: selection, locks, and purchases that take the
// price and unlock the skin as one step.

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "economy/PlayerSkin.h"
#include "economy/ResourceManager.h"
#include "platform/core/Errors.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/Json.h"
#include "platform/storage/StoredSettings.h"
#include "tests/economy/EconomyFixture.h"

using engine::StoredSettings;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Drives the static calls of ResourceManager over a small catalogue and checks them against the
// stored settings beneath. Selections live under "SelectedSkin" plus the type name and locks under
// "skin_locked" plus the skin id, so a test can write through the manager and read the store, or
// the other way round. Restart drops everything in memory, so whatever is seen after it was really
// stored. This helper turns skins into ids, in catalogue order, for the list matchers.
std::vector<std::string> Ids(const std::vector<const ISkin*>& skins) {
    std::vector<std::string> ids;
    for (const ISkin* skin : skins) ids.push_back(skin->Id());
    return ids;
}

// A free skin A, B at 100 coins, C pre-locked but free of charge.
class ResourceManagerTest : public economy_tests::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        data.WriteResource("PlayerSkins", R"({"type": "PlayerSkins", "_playerSkins": [
            {"id": "A", "preLocked": false, "lockDetails": {"coins": 0}},
            {"id": "B", "preLocked": true, "lockDetails": {"coins": 100}},
            {"id": "C", "preLocked": true, "lockDetails": {"coins": 0}}]})");
    }
};

TEST_F(ResourceManagerTest, OnAFreshInstallTheFirstSkinIsSelectedAndOnlyPreLockedSkinsAreLocked) {
    EXPECT_THAT(Ids(ResourceManager::Skins()), ElementsAre("A", "B", "C"));
    EXPECT_EQ(ResourceManager::GetSelectedSkin(SkinType::Player), "A");
    EXPECT_FALSE(ResourceManager::IsSkinLocked("A"));
    EXPECT_TRUE(ResourceManager::IsSkinLocked("B"));

    // No skin belongs to this type, yet its selection still falls back to the first skin of the
    // whole catalogue.
    EXPECT_THAT(ResourceManager::GetSkins(SkinType::Environment), IsEmpty());
    EXPECT_EQ(ResourceManager::GetSelectedSkin(SkinType::Environment), "A");
}

TEST_F(ResourceManagerTest, OnlyAStoredOneOrNothingCountsAsLocked) {
    struct Case {
        const char* skin;
        int stored;
        bool locked;
    };
    // The stored number is compared with exactly 1, not tested for being non-zero: B with 2 or -1
    // is unlocked. With no key at all B is locked, as the fresh install shows.
    for (Case c : {Case{"B", 1, true}, Case{"B", 0, false}, Case{"B", 2, false}, Case{"B", -1, false},
                   Case{"A", 1, false}}) {  // a skin that is not pre-locked is never locked
        StoredSettings::SetInt(std::string("skin_locked") + c.skin, c.stored);
        EXPECT_EQ(ResourceManager::IsSkinLocked(c.skin), c.locked) << c.skin << " with " << c.stored;
    }
}

TEST_F(ResourceManagerTest, UnlockingTakesThePriceWhenTheBalanceCoversIt) {
    struct Case {
        const char* skin;
        int balance;
        bool unlocked;
        int balanceAfter;
    };
    // B costs 100: 150 leaves 50, exactly 100 is enough and leaves 0, and 99 is refused untouched.
    // C costs nothing, so it unlocks even with an empty wallet.
    for (Case c : {Case{"B", 150, true, 50}, Case{"B", 100, true, 0}, Case{"B", 99, false, 99}, Case{"C", 0, true, 0}}) {
        // An earlier case has stored B as unlocked; without this the next one would not start from
        // a locked skin.
        StoredSettings::DeleteKey(std::string("skin_locked") + c.skin);
        Coins().Set(c.balance);
        int told = 0;
        // Bound after Set, so the count covers the purchase alone. The address of the counter is
        // the key by which UnBind finds this listener again.
        Coins().Binder().Bind([&](const int&) { ++told; }, &told);

        EXPECT_EQ(ResourceManager::UnlockSkin(c.skin), c.unlocked) << c.skin << " at " << c.balance;
        EXPECT_EQ(Coins().Get(), c.balanceAfter);
        EXPECT_EQ(StoredCoins(), c.balanceAfter);
        EXPECT_EQ(ResourceManager::IsSkinLocked(c.skin), !c.unlocked);
        // The default of -1 tells a missing key from a stored 0: a purchase writes 0, a refusal
        // writes nothing.
        EXPECT_EQ(StoredSettings::GetInt(std::string("skin_locked") + c.skin, -1), c.unlocked ? 0 : -1);
        EXPECT_EQ(told, c.unlocked ? 1 : 0) << "a purchase writes the coin value, even at a price of 0";
        // The listener refers to a counter that ends with this pass; left bound, the next Set
        // would write through a dead reference.
        Coins().Binder().UnBind(&told);
    }
}

TEST_F(ResourceManagerTest, APurchaseSurvivesARestart) {
    Coins().Set(150);
    ASSERT_TRUE(ResourceManager::UnlockSkin("B"));
    ResourceManager::SetSelectedSkin("B", SkinType::Player);

    // The coin value is fetched anew after this, since the restart discards the old asset objects.
    Restart();
    EXPECT_EQ(ResourceManager::CoinsValue()->Get(), 50);
    EXPECT_FALSE(ResourceManager::IsSkinLocked("B"));
    EXPECT_EQ(ResourceManager::GetSelectedSkin(SkinType::Player), "B");
}

// The price is taken and the skin unlocked in one step: a failure between the two, or a
// process that dies before the step is complete, leaves neither.
TEST_F(ResourceManagerTest, AListenerThatFailsDuringThePurchaseLeavesCoinsAndLockAsTheyWere) {
    Coins().Set(150);
    std::vector<int> label;  // what a coin label hears
    // Bound before the failing listener, so it hears 50 before the exception cuts the first round
    // short.
    Coins().Binder().Bind([&](const int& coins) { label.push_back(coins); }, &label);
    int owner = 0;
    // Throws on both rounds. The first exception undoes the purchase and reaches the caller; the
    // second, raised while the restored 150 is announced, is only logged.
    Coins().Binder().Bind([](const int&) { throw std::runtime_error("the coin label failed"); }, &owner);

    EXPECT_THROW(ResourceManager::UnlockSkin("B"), std::runtime_error);
    EXPECT_THAT(label, ElementsAre(50, 150));  // told the new balance, then the one kept
    EXPECT_TRUE(Logged("A coin listener failed while being told the balance after an undone change: the coin label failed",
                       engine::LogLevel::Error));
    EXPECT_EQ(Coins().Get(), 150);
    EXPECT_EQ(StoredCoins(), 150);
    // The key must be absent, not merely hold a locking value: undoing restores the state from
    // before the purchase, when nothing was stored.
    EXPECT_FALSE(StoredSettings::HasKey("skin_lockedB"));
    EXPECT_TRUE(ResourceManager::IsSkinLocked("B"));

    Restart();
    EXPECT_EQ(Coins().Get(), 150);
    EXPECT_TRUE(ResourceManager::IsSkinLocked("B"));
}

TEST_F(ResourceManagerTest, APurchaseThatNeverReachesItsCommitIsLostWhole) {
    Coins().Set(150);
    {
        // Encloses the writes of the purchase, so UnlockSkin can report success while the result
        // still hangs on this outer batch. Leaving the scope without a commit discards both the
        // price and the unlock.
        StoredSettings::Batch dyingProcess;  // the process ends before this batch commits
        EXPECT_TRUE(ResourceManager::UnlockSkin("B"));
    }
    // Memory follows the store back at once: a pickup now must not build on the lost 50.
    EXPECT_EQ(Coins().Get(), 150);
    EXPECT_TRUE(ResourceManager::IsSkinLocked("B"));
    // 150 + 1 gives 151. Had memory kept the 50 of the discarded purchase, this would store 51 and
    // the coins would be lost for good.
    Coins().Set(Coins().Get() + 1);
    Restart();
    EXPECT_EQ(Coins().Get(), 151);
    EXPECT_TRUE(ResourceManager::IsSkinLocked("B"));
}

TEST_F(ResourceManagerTest, EverySelectionIsStoredAndAnnounced) {
    std::vector<std::string> heard;
    engine::Subscription changed = ResourceManager::SkinSelectionChanged.Subscribe([&](SkinType type, const ISkin* skin) {
        // The skin is null when the selected id is not in the catalogue, so a listener has to
        // check before reading its id.
        heard.push_back(std::string(SkinTypeName(type)) + ":" + (skin ? skin->Id() : std::string("none")));
    });
    ResourceManager::SetSelectedSkin("B", SkinType::Player);
    ResourceManager::SetSelectedSkin("B", SkinType::Player);  // again: announced again
    ResourceManager::SetSelectedSkin("Z", SkinType::Player);  // no such skin: announced with none
    EXPECT_THAT(heard, ElementsAre("Player:B", "Player:B", "Player:none"));
    // The id is stored as given, even though no skin carries it; the fallback to an existing skin
    // happens when the selection is read.
    EXPECT_EQ(StoredSettings::GetString("SelectedSkinPlayer", ""), "Z");
}

TEST_F(ResourceManagerTest, AStoredSelectionThatNamesNoSkinFallsBackToTheFirstSkin) {
    StoredSettings::SetString("SelectedSkinPlayer", "retired-skin");
    EXPECT_EQ(ResourceManager::GetSelectedSkin(SkinType::Player), "A");
    EXPECT_NE(ResourceManager::GetSkinById(ResourceManager::GetSelectedSkin(SkinType::Player)), nullptr);
    // Reading the selection returned A but did not write it back.
    EXPECT_EQ(StoredSettings::GetString("SelectedSkinPlayer", ""), "retired-skin");  // kept for a later catalogue
}

TEST_F(ResourceManagerTest, SkinsAreFoundByTheirExactIdAndAnUnknownIdIsAnError) {
    const ISkin* b = ResourceManager::GetSkinById("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->LockDetails().coins, 100);
    EXPECT_NE(dynamic_cast<const PlayerSkin*>(b), nullptr);  // the run controller takes the record back out
    EXPECT_EQ(ResourceManager::GetSkinById("b"), nullptr);

    // More than the price of B, so the exceptions below come from the wrong id and not from a lack
    // of coins.
    Coins().Set(500);
    EXPECT_THROW(ResourceManager::IsSkinLocked("b"), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(ResourceManager::UnlockSkin("b"), engine::ArgumentOutOfRangeError);
    EXPECT_EQ(Coins().Get(), 500);
}

TEST_F(ResourceManagerTest, TheCatalogueOfTheRegisteredManagerComesBeforeTheAsset) {
    data.WriteResource("OtherSkins", R"({"type": "PlayerSkins", "_playerSkins": [{"id": "X"}]})");
    auto& manager = engine::SceneObject::Create("Resources").AddComponent<ResourceManager>();
    // A registered manager with no catalogue of its own does not hide the PlayerSkins asset.
    EXPECT_THAT(Ids(ResourceManager::Skins()), ElementsAre("A", "B", "C"));  // its catalogue is not set

    engine::FieldReader reader("test");
    engine::FieldsOf<ResourceManager>().Read(engine::ParseJson(R"({"_playerSkins": {"asset": "OtherSkins"}})", "test"),
                                             manager, reader);
    // The new catalogue counts from the next call, with no reload in between.
    EXPECT_THAT(Ids(ResourceManager::Skins()), ElementsAre("X"));
    EXPECT_EQ(ResourceManager::GetSelectedSkin(SkinType::Player), "X");
}

TEST_F(ResourceManagerTest, TheCoinValueIsFoundOnceAndAgainAfterTheAssetsWereReloaded) {
    auto* coins = ResourceManager::CoinsValue();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(ResourceManager::CoinsValue(), coins);
    coins->Set(30);

    Restart();
    // Looked up again because the pointer taken before the restart belongs to a discarded asset;
    // the 30 comes from the store.
    auto* reloaded = ResourceManager::CoinsValue();
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->Get(), 30);
}

}  // namespace
