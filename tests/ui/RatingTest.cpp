// The rating prompt's thresholds and the store buttons.

#include <gmock/gmock.h>

#include "platform/app/Application.h"
#include "platform/app/BuildSettings.h"
#include "platform/storage/StoredSettings.h"
#include "tests/support/GameContentTest.h"
#include "ui/RatingButton.h"
#include "ui/RatingPopUp.h"

using Tavrin::Store::RatingButton;
using Tavrin::Store::RatingPopUp;

namespace {

// Each test sets `games`, which the rating prompt reads through the static GameCountProvider. The
// provider's lambda captures the fixture, so it is installed before each test and cleared
// afterwards; left in place, it would read a destroyed fixture.
class RatingTest : public testing_support::GameContentTest {
protected:
    void SetUp() override {
        GameContentTest::SetUp();
        RatingPopUp::GameCountProvider = [this] { return games; };
    }
    void TearDown() override {
        RatingPopUp::GameCountProvider = nullptr;
        GameContentTest::TearDown();
    }
    RatingPopUp& Prompt() {
        auto& object = engine::SceneObject::Create("RatingPopUp");
        // Inactive before the component is added, so the panel starts hidden and Show is what
        // brings it up.
        object.SetActive(false);
        auto& prompt = object.AddComponent<RatingPopUp>();
        prompt.Show(false, nullptr);
        return prompt;
    }
    int games = 0;
};

TEST_F(RatingTest, ThePromptComesOnceTheGameCountPassesTheThreshold) {
    games = 5;
    EXPECT_FALSE(RatingPopUp::Available());  // 5 is not more than 5
    games = 6;
    EXPECT_TRUE(RatingPopUp::Available());
    // With no provider there is no count to compare, so the 6 games that sufficed a moment ago no
    // longer do.
    RatingPopUp::GameCountProvider = nullptr;
    EXPECT_FALSE(RatingPopUp::Available());
}

TEST_F(RatingTest, LaterWaitsFiftyMoreGames) {
    games = 7;
    RatingPopUp& prompt = Prompt();
    prompt.OnClickLater();
    // 7 games played + 50 = 57. The comparison stays strict against this stored minimum: 57 games
    // are not enough, 58 are.
    EXPECT_EQ(engine::StoredSettings::GetInt("Rating_NextMinCount", 0), 57);
    EXPECT_FALSE(prompt.Showing());
    games = 57;
    EXPECT_FALSE(RatingPopUp::Available());
    games = 58;
    EXPECT_TRUE(RatingPopUp::Available());
}

TEST_F(RatingTest, RatingOpensTheStorePageAndThePromptNeverReturns) {
    games = 100;
    RatingPopUp& prompt = Prompt();
    prompt.OnClickRate();
    ASSERT_FALSE(engine::Application::OpenedUrls().empty());
    // This build is no Android one: the iOS app-store prefix and the app id of the settings.
    EXPECT_EQ(engine::Application::OpenedUrls().back(), engine::BuildSettings::Current().iosAppStorePrefix + "6470000000");
    EXPECT_TRUE(RatingButton::Rated());
    EXPECT_EQ(engine::StoredSettings::GetInt("Rated", 0), 1);
    // With the stored minimum gone, 100 games would pass the starting threshold of 5, so only the
    // rated flag can hold the prompt back.
    engine::StoredSettings::DeleteKey("Rating_NextMinCount");
    EXPECT_FALSE(RatingPopUp::Available());
}

TEST_F(RatingTest, TheFavoriteButtonOpensTheSamePage) {
    auto& favorite = engine::SceneObject::Create("Favorite").AddComponent<FavoriteButton>();
    favorite.OnPointerClick();
    EXPECT_EQ(engine::Application::OpenedUrls().size(), 1u);
    // The same flag that the prompt's rate button sets.
    EXPECT_TRUE(RatingButton::Rated());
}

}  // namespace
