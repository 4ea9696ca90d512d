// The game's own skin catalogue and daily reward list, as shipped in content/.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "economy/DailyRewardSettings.h"
#include "economy/PlayerSkins.h"
#include "economy/ResourceManager.h"
#include "platform/resources/Resources.h"
#include "tests/support/GameContentTest.h"

namespace {

// Checks the shipped data through the same calls the game uses, so a mistake in a content file
// fails here. The skins are read twice, once as the interface list that ResourceManager returns
// and once as the PlayerSkins resource with its sprites. The reward list comes from the default
// settings resource.
class ContentCatalogueTest : public testing_support::GameContentTest {};

TEST_F(ContentCatalogueTest, TheFirstSkinIsFreeAndTheOthersArePricedForPurchase) {
    const auto skins = ResourceManager::Skins();
    // Fatal if it fails, because front() on an empty list is undefined.
    ASSERT_GE(skins.size(), 3u);
    EXPECT_FALSE(skins.front()->PreLocked());
    EXPECT_EQ(ResourceManager::GetSelectedSkin(SkinType::Player), skins.front()->Id());

    std::set<std::string> ids;
    for (const ISkin* skin : skins) {
        EXPECT_FALSE(skin->Id().empty());
        // The second member of insert's result is false when the id was already in the set.
        EXPECT_TRUE(ids.insert(skin->Id()).second) << skin->Id() << " is listed twice";
        if (skin != skins.front()) {
            EXPECT_TRUE(skin->PreLocked()) << skin->Id();
            EXPECT_GT(skin->LockDetails().coins, 0) << skin->Id();
        }
    }
}

TEST_F(ContentCatalogueTest, EverySkinHasItsOwnShopIconAndRunSprite) {
    const auto* catalogue = engine::Resources::Load<PlayerSkins>("PlayerSkins");
    ASSERT_NE(catalogue, nullptr);
    // Icons and run sprites share one set, so a sprite used as both is caught too: three skins
    // must give six different sprites.
    std::set<const engine::Sprite*> sprites;
    for (const PlayerSkin& skin : *catalogue) {
        ASSERT_TRUE(skin.icon) << skin.id;
        ASSERT_TRUE(skin.renderSprite) << skin.id;
        EXPECT_TRUE(sprites.insert(skin.icon.Get()).second) << skin.id << "'s icon is shared";
        EXPECT_TRUE(sprites.insert(skin.renderSprite.Get()).second) << skin.id << "'s run sprite is shared";
        EXPECT_EQ(skin.renderSprite->Rect().width, skin.renderSprite->Rect().height) << skin.id;
    }
}

TEST_F(ContentCatalogueTest, TheDailyRewardListHoldsOnlyPositiveAmounts) {
    const auto* settings = Tavrin::DailyRewards::DailyRewardSettings::Default();
    ASSERT_NE(settings, nullptr);
    // all_of is true for an empty list, so emptiness has to be ruled out first.
    ASSERT_FALSE(settings->Rewards().empty());
    EXPECT_TRUE(std::all_of(settings->Rewards().begin(), settings->Rewards().end(), [](int a) { return a > 0; }));
}

}  // namespace
