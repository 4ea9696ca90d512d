// The skin shop: its tiles, buying and selecting, the not-enough-coins pop-up, the coin
// label's count, the grid's column spacing, and the two-state button.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "economy/ResourceManager.h"
#include "platform/app/Application.h"
#include "platform/app/BuildSettings.h"
#include "platform/scene/SceneFile.h"
#include "platform/storage/StoredSettings.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Text.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiInput.h"
#include "tests/ui/MainScreen.h"
#include "ui/DontHaveEnoughCoinsPopUp.h"
#include "ui/SelectableButton.h"
#include "ui/SkinSelectionPanel.h"
#include "ui/SkinTileUI.h"
#include "values/ValueField.h"

using engine::StoredSettings;
using testing::ElementsAre;

namespace {

// Drives the loaded main scene as a player would, with clicks and stepped frames, and reads the
// outcome back from the tiles, the coin label, the stored settings and the announced selections.
// Coins and stored settings can be set before the scene is loaded, so a test prepares them first
// and then calls OpenShop, which loads, clicks the menu's button and steps two frames. The helpers
// look their objects up again on each call, so after another load they reach the new scene's shop.
// A test that must look before a frame passes calls the panel or tile directly instead of
// clicking.
class SkinShopTest : public ui_tests::MainScreenTest {
protected:
    static Tavrin::ObjectEssentials::IValue<int>& Coins() {
        return *Tavrin::ObjectEssentials::Scriptable::ValueField<int>("COINS").Item();
    }
    // The scene loaded and the shop opened from the menu, past its first frame.
    SkinSelectionPanel& OpenShop() {
        LoadMain();
        testing_support::ClickOn(Script(), "SkinButton");
        StepFrames(2);
        return Shop();
    }
    static SkinSelectionPanel& Shop() { return *Ui().SkinsSelectionPanel(); }
    // Needs a shop whose tiles are built. An unknown id throws with its name, so a failing test
    // says which tile was absent. The reference belongs to the shop now loaded and must be fetched
    // again after LoadMain.
    static SkinTileUI& Tile(const std::string& id) {
        for (const auto& tile : Shop().Tiles())
            if (tile->MViewModel().Skin->Id() == id) return *tile;
        throw std::runtime_error("no tile for " + id);
    }
    // Reads the tile's own "Locked" child, what the player sees, and not the stored lock.
    // ActiveSelf ignores the parents, so the answer does not depend on the shop being open.
    static bool Locked(SkinTileUI& tile) { return tile.Owner().GetTransform().Find("Locked")->Owner().ActiveSelf(); }
    static std::string Price(SkinTileUI& tile) {
        return tile.Owner().GetTransform().Find("Price")->Owner().GetComponent<engine::Text>()->GetText();
    }
    static std::string CoinLabel() { return Object("Coins").GetComponent<engine::Text>()->GetText(); }
    static std::string StoredSelection() { return StoredSettings::GetString("SelectedSkinPlayer", ""); }
    // Clicks at the tile's place on the screen, so the input path is tested too, and steps two
    // frames before returning. Checks of what happens within the same frame call OnClicked on the
    // tile instead.
    void ClickTile(SkinTileUI& tile) {
        Script().Click(testing_support::ScreenCentreOf(tile.Owner()));
        StepFrames(2);
    }
};

TEST_F(SkinShopTest, TheShopListsEverySkinInOrderWithItsLockAndPriceAndHighlightsTheSelection) {
    SkinSelectionPanel& shop = OpenShop();
    std::vector<std::string> ids;
    for (const auto& tile : shop.Tiles()) ids.push_back(tile->MViewModel().Skin->Id());
    EXPECT_THAT(ids, ElementsAre("classic", "ember", "ocean", "forest", "midnight", "gold"));
    EXPECT_EQ(Object("Content").GetTransform().ChildCount(), 6);

    EXPECT_FALSE(Locked(Tile("classic")));
    EXPECT_TRUE(Locked(Tile("ember")));
    EXPECT_EQ(Price(Tile("ember")), "100");
    EXPECT_EQ(Price(Tile("gold")), "750");
    EXPECT_EQ(shop.SelectedTile(), &Tile("classic"));
    EXPECT_TRUE(Tile("classic").Selected());
    EXPECT_FALSE(Tile("ember").Selected());
    EXPECT_EQ(StoredSelection(), "classic");  // the shop stores the selection it opens with

    // Both calls skip the animation. A second build on reopening would show up as 12 children
    // under "Content" instead of 6.
    shop.Hide(false, nullptr);
    shop.Show(false, nullptr);
    EXPECT_EQ(shop.Tiles().size(), 6u);  // built once
    EXPECT_EQ(Object("Content").GetTransform().ChildCount(), 6);
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(SkinShopTest, ALockedSkinIsBoughtWhenTheCoinsCoverItsPrice) {
    struct Case {
        int coins;
        bool bought;
        int coinsAfter;
    };
    // Ember costs 100: exactly 100 coins suffice and leave 0, 250 leave 150, and 99 are one short
    // and stay untouched. The refused case has to come last, because the lines after the loop
    // close the pop-up that it leaves open.
    for (Case c : {Case{100, true, 0}, Case{250, true, 150}, Case{99, false, 99}}) {
        // Stored settings outlast LoadMain. Without these two deletions the purchase made with 100
        // coins would leave ember unlocked and selected for the next case.
        StoredSettings::DeleteKey("skin_lockedember");
        StoredSettings::DeleteKey("SelectedSkinPlayer");
        Coins().Set(c.coins);
        OpenShop();
        int announced = 0;
        // Subscribed once the shop is open, so the count covers the click and not the opening.
        auto subscription = ResourceManager::SkinSelectionChanged.Subscribe([&](SkinType, const ISkin*) { ++announced; });

        ClickTile(Tile("ember"));  // through its button
        EXPECT_EQ(Coins().Get(), c.coinsAfter) << c.coins;
        EXPECT_EQ(Locked(Tile("ember")), !c.bought) << c.coins;
        EXPECT_EQ(ResourceManager::IsSkinLocked("ember"), !c.bought) << c.coins;
        EXPECT_EQ(Tile("ember").Selected(), c.bought) << c.coins;
        EXPECT_EQ(Tile("classic").Selected(), !c.bought) << c.coins;
        EXPECT_EQ(StoredSelection(), c.bought ? "ember" : "classic") << c.coins;
        EXPECT_EQ(announced, c.bought ? 1 : 0) << c.coins;
        EXPECT_EQ(manager->PlayerSkin().Id(), c.bought ? "ember" : "classic") << c.coins;  // the run dresses the player
        EXPECT_EQ(Ui().DontHaveEnoughCoinsPopUp()->Showing(), !c.bought) << c.coins;
    }
    testing_support::ClickOn(Script(), "OkButton");
    StepFrames(2);
    EXPECT_FALSE(Ui().DontHaveEnoughCoinsPopUp()->Showing());
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(SkinShopTest, SelectingTheSelectedTileStoresAndAnnouncesItAgain) {
    SkinSelectionPanel& shop = OpenShop();
    std::vector<std::string> announced;
    auto subscription = ResourceManager::SkinSelectionChanged.Subscribe(
        [&](SkinType, const ISkin* skin) { announced.push_back(skin ? skin->Id() : "none"); });
    // Opening has already stored "classic". With the key removed, finding it again proves that the
    // click wrote it.
    StoredSettings::DeleteKey("SelectedSkinPlayer");
    Tile("classic").OnClicked();
    EXPECT_EQ(StoredSelection(), "classic");
    Tile("classic").OnClicked();
    EXPECT_THAT(announced, ElementsAre("classic", "classic"));
    EXPECT_TRUE(Tile("classic").Selected());
    EXPECT_EQ(shop.SelectedTile(), &Tile("classic"));
}

TEST_F(SkinShopTest, AStoredSelectionOfNoListedSkinHighlightsTheFirstTile) {
    StoredSettings::SetString("SelectedSkinPlayer", "retired-skin");
    SkinSelectionPanel& shop = OpenShop();
    EXPECT_EQ(shop.SelectedTile(), &Tile("classic"));
    EXPECT_TRUE(Tile("classic").Selected());
    EXPECT_EQ(StoredSelection(), "classic");
}

TEST_F(SkinShopTest, TheCoinLabelShowsSmallChangesAtOnceAndCountsLargerOnes) {
    Coins().Set(500);
    OpenShop();
    EXPECT_EQ(CoinLabel(), "500");
    Coins().Set(501);  // a collected coin
    EXPECT_EQ(CoinLabel(), "501");
    Coins().Set(500);
    EXPECT_EQ(CoinLabel(), "500");

    Coins().Set(502);  // 2 coins: counted over 0.3 s
    EXPECT_EQ(CoinLabel(), "500");
    Step(0.15);
    EXPECT_NE(CoinLabel(), "502");
    Step(0.15);
    EXPECT_EQ(CoinLabel(), "502");

    // Called directly because ClickTile would step two frames, and the label must be read before
    // the count has moved.
    Tile("ember").OnClicked();  // 100 coins go: the label counts down from 502 to 402
    EXPECT_EQ(Coins().Get(), 402);
    EXPECT_EQ(CoinLabel(), "502");
    // Three frames of 0.05 s reach the middle of the 0.3 s count. The two frames further down
    // bring it to 0.25 s, and the single Step after them to the full 0.3 s.
    StepSeconds(0.15, 0.05);
    const int halfway = std::stoi(CoinLabel());
    EXPECT_GT(halfway, 402);
    EXPECT_LT(halfway, 502);
    StepSeconds(0.1, 0.05);
    EXPECT_NE(CoinLabel(), "402");  // not before its time is up
    Step(0.05);
    EXPECT_EQ(CoinLabel(), "402");
    StepFrames(5);
    EXPECT_EQ(CoinLabel(), "402");  // and it stays there
}

// Changes made while the shop is closed (a daily reward, coins from a run) reach the label
// when the shop opens again.
TEST_F(SkinShopTest, TheCoinLabelCatchesUpWithChangesMadeWhileTheShopWasClosed) {
    Coins().Set(500);
    SkinSelectionPanel& shop = OpenShop();
    shop.Hide(false, nullptr);
    Coins().Set(650);
    // The last change is a single coin, yet the label still shows 500. The difference that decides
    // is the one to the shown number, 151 here, so the label counts.
    Coins().Set(651);
    shop.Show(false, nullptr);
    EXPECT_EQ(CoinLabel(), "500");  // counting from what it showed
    // Seven frames of 0.05 s, one more than the 0.3 s count takes.
    StepSeconds(0.35, 0.05);
    EXPECT_EQ(CoinLabel(), "651");

    shop.Hide(false, nullptr);
    Coins().Set(652);  // a small change shows at once
    shop.Show(false, nullptr);
    EXPECT_EQ(CoinLabel(), "652");
}

// A player's repeated taps find the panel they open up already; that is no error.
TEST_F(SkinShopTest, TapsThatFindTheirPanelUpAlreadyLeaveItUp) {
    // With no coins, a click on a locked tile can't buy and leads to the pop-up.
    Coins().Set(0);
    OpenShop();
    ClickTile(Tile("ember"));
    ASSERT_TRUE(Ui().DontHaveEnoughCoinsPopUp()->Showing());
    ClickTile(Tile("ocean"));  // a second locked skin, the pop-up still up
    ClickTile(Tile("ember"));
    EXPECT_TRUE(Ui().DontHaveEnoughCoinsPopUp()->Showing());

    testing_support::ClickOn(Script(), "SkinButton");  // the menu's shop button, the shop up
    StepFrames(2);
    EXPECT_TRUE(Shop().Showing());
    // The panels would still be up after a second show that was refused, so the error count is
    // what tells a harmless repeated tap from a failed one.
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(SkinShopTest, TightColumnsShareTheGridsFreeWidthBeforeTheFirstFrame) {
    struct Case {
        const char* name;
        engine::GridConstraint constraint;
        engine::Vector2 spacing;
        engine::Vector2 expected;
    };
    // 4 columns of 200 in 1000 with paddings of 10: (1000 - 820) / 5 = 36 free per gap.
    const Case cases[] = {
        {"tight", engine::GridConstraint::FixedColumnCount, {5, 7}, {28.8f, 7}},
        {"half a share or more", engine::GridConstraint::FixedColumnCount, {18, 7}, {18, 7}},
        {"no fixed column count", engine::GridConstraint::Flexible, {5, 7}, {5, 7}},
    };
    // Half of the 36 share is 18. A spacing of 5 lies below that and becomes 28.8, which is 0.8 of
    // the share, while 18 itself is kept. The vertical 7 stays in all three cases.
    for (const Case& c : cases) {
        // Loaded anew for each case, since the spacing is adjusted on the first frame and the
        // previous case has already used that up.
        LoadMain();
        // Shown directly, because OpenShop steps two frames and the adjustment would be over
        // before the constraint and spacing under test are set.
        Shop().Show(false, nullptr);
        auto* grid = Object("Content").GetComponent<engine::GridLayoutGroup>();
        grid->SetConstraint(c.constraint);
        grid->SetSpacing(c.spacing);
        EXPECT_EQ(grid->Spacing(), c.spacing) << c.name;  // not before the first frame
        Step();
        EXPECT_NEAR(grid->Spacing().x, c.expected.x, 1e-4f) << c.name;
        EXPECT_EQ(grid->Spacing().y, c.expected.y) << c.name;
    }
}

TEST_F(SkinShopTest, ThePrivacyButtonOpensThePolicyPage) {
    OpenShop();
    testing_support::ClickOn(Script(), "PrivacyButton");
    StepFrames(2);
    EXPECT_TRUE(Logged("clicked privacy policy", engine::LogLevel::Info));
    // Stops the test here when no page was opened, as back() on an empty list is undefined.
    ASSERT_FALSE(engine::Application::OpenedUrls().empty());
    EXPECT_EQ(engine::Application::OpenedUrls().back(), engine::BuildSettings::Current().privacyPolicyUrl);
}

TEST_F(SkinShopTest, ASelectableButtonSwapsItsTwoEffectListsAndReportsClicks) {
    testing_support::TempFolder files;
    // The button refers to the objects by id, ahead of their own entries. The glows start inactive
    // and "Plain" active, which matches a button that is not selected.
    auto file = files.Write("Button.json", R"({"objects": [
        {"name": "Toggle", "components": [{"type": "SelectableButton", "_selectedEffects": [{"ref": 2}, {"ref": 3}],
                                           "_nonSelectedEffects": [{"ref": 4}]}]},
        {"id": 2, "name": "GlowA", "active": false}, {"id": 3, "name": "GlowB", "active": false},
        {"id": 4, "name": "Plain"}]})");
    engine::BuildSceneFile(file, engine::Scenes::Active(), files.Path());
    auto& button = Find<SelectableButton>();
    EXPECT_FALSE(button.Selected());
    button.SetSelected(true);
    EXPECT_TRUE(button.Selected());
    EXPECT_TRUE(Object("GlowA").ActiveSelf());
    EXPECT_TRUE(Object("GlowB").ActiveSelf());
    EXPECT_FALSE(Object("Plain").ActiveSelf());
    button.SetSelected(false);
    EXPECT_FALSE(Object("GlowA").ActiveSelf());
    EXPECT_TRUE(Object("Plain").ActiveSelf());

    int clicks = 0;
    auto subscription = button.Clicked.Subscribe([&](SelectableButton& sender) {
        EXPECT_EQ(&sender, &button);
        ++clicks;
    });
    // The subscriber runs inside this call, so the count can be checked without stepping a frame.
    button.OnPointerClick();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
