// The daily-reward panel: shows the waiting amount and collects it.

#include <gmock/gmock.h>

#include "economy/DailyRewardManager.h"
#include "economy/DailyRewardPanel.h"
#include "platform/core/Clock.h"
#include "platform/resources/Resources.h"
#include "platform/ui/RectTransform.h"
#include "tests/economy/EconomyFixture.h"

using engine::SceneObject;
using Tavrin::DailyRewards::DailyRewardManager;
using Tavrin::DailyRewards::Sample::DailyRewardPanel;

namespace {

// Each test gets a reward list with the single entry 25, a clock set to noon, a manager, and a
// hidden panel wired to a button and a text. The tests then show the panel, press its button or
// claim directly through the manager, and compare what panel, coin value and manager report. Panel
// and manager are never handed to each other here; they meet through the manager's static calls.
class DailyRewardPanelTest : public economy_tests::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        data.WriteResource("DailyRewardSettings", R"({"type": "DailyRewardSettings", "_active": true, "_rewards": [25]})");
        engine::Clock::SetNow(engine::Clock::Ticks(2025, 6, 1, 12, 0));
        SceneObject::Create("Rewards").AddComponent<DailyRewardManager>();

        auto& object = SceneObject::CreateWith<engine::RectTransform>("DailyReward");
        // Stays inactive until the fields are read, so the panel first becomes active with its
        // button and text already set.
        object.SetActive(false);
        auto& label = SceneObject::CreateWith<engine::RectTransform>("Amount", &object.GetTransform());
        text = &label.AddComponent<engine::Text>();
        auto& collect = SceneObject::CreateWith<engine::RectTransform>("Collect", &object.GetTransform());
        collectButton = &collect.AddComponent<engine::Button>();
        panel = &object.AddComponent<DailyRewardPanel>();
        struct Reader : engine::FieldReader {
            using FieldReader::FieldReader;
            std::map<std::int64_t, engine::Object*> ids;
            // Resolves the "ref" numbers in the JSON below; an id that is not in the map yields
            // null.
            engine::Object* FindById(std::int64_t id) override { return ids[id]; }
        } reader("test");
        reader.ids = {{1, collectButton}, {2, text}};
        engine::FieldsOf<DailyRewardPanel>().Read(engine::ParseJson(R"({"_collectBtn": {"ref": 1}, "_coinsTxt": {"ref": 2}})", "test"),
                                                 *panel, reader);
        object.SetActive(true);
        panel->Hide(false, nullptr);  // made active for its creation; start hidden as a scene would
    }
    void TearDown() override {
        // The clock is set through static calls, so the time set here would otherwise carry over
        // into later tests.
        engine::Clock::UseDeviceClock();
        EconomyTest::TearDown();
    }
    DailyRewardPanel* panel = nullptr;
    engine::Text* text = nullptr;
    engine::Button* collectButton = nullptr;
};

TEST_F(DailyRewardPanelTest, ShowsTheWaitingAmountAndCollectsItWithTheButton) {
    panel->Show(false, nullptr);
    EXPECT_EQ(panel->Coins(), 25);
    EXPECT_EQ(text->GetText(), "25");
    collectButton->Clicked().Raise();
    EXPECT_EQ(Coins().Get(), 25);
    EXPECT_FALSE(panel->Showing());
    EXPECT_FALSE(DailyRewardManager::HasPendingDailyReward());
}

TEST_F(DailyRewardPanelTest, WithNoRewardWaitingThePanelRefusesToShow) {
    // Claims past the panel, which leaves nothing pending for Show.
    ASSERT_TRUE(DailyRewardManager::GetReward(1));
    EXPECT_THROW(panel->Show(false, nullptr), engine::InvalidOperationError);
    EXPECT_FALSE(panel->Showing());

}

TEST_F(DailyRewardPanelTest, AListThatPaysNothingLeavesNoRewardToShow) {
    data.WriteResource("DailyRewardSettings", R"({"type": "DailyRewardSettings", "_active": true, "_rewards": [0]})");
    engine::Resources::UnloadAll();  // read the settings afresh
    // Pending does not depend on the amount: a reward of 0 still counts as waiting, yet Show
    // refuses it.
    EXPECT_TRUE(DailyRewardManager::HasPendingDailyReward());
    EXPECT_THROW(panel->Show(false, nullptr), engine::InvalidOperationError);
    EXPECT_FALSE(panel->Showing());
}

}  // namespace
