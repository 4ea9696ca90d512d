// The games-played label.

#include <gmock/gmock.h>

#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/GameCountText.h"
#include "run/GameManager.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempDataFolder.h"

using engine::SceneObject;
using MyGame::GameCountText;
using MyGame::GameManager;

namespace {

// Checks that the label's text follows the stored game count frame by frame. The fixture opens a
// data store before each test, GameManager's setter changes the count, and a Step lets the
// component write it into the Text beside it.
class GameCountTextTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        data.OpenStore();
    }
    testing_support::TempDataFolder data;
};

TEST_F(GameCountTextTest, ShowsThePrefixAndTheCountEachFrame) {
    auto& label = SceneObject::CreateWith<engine::RectTransform>("Games");
    auto& text = label.AddComponent<engine::Text>();
    label.AddComponent<GameCountText>();
    GameManager::SetTOTAL_GAME_COUNT(12);
    Step();
    EXPECT_EQ(text.GetText(), "GAME COUNT - 12");
    // Changing the count after the first frame shows that the text is refreshed, not just written
    // once at the start.
    GameManager::SetTOTAL_GAME_COUNT(13);
    Step();
    EXPECT_EQ(text.GetText(), "GAME COUNT - 13");
}

TEST_F(GameCountTextTest, APrefixFromContentAndATextWidgetAddedWhenMissing) {
    auto& label = SceneObject::CreateWith<engine::RectTransform>("Games");
    // The object stays inactive until the prefix has been read, so the component first runs with
    // its content in place, as well as without a Text.
    label.SetActive(false);
    auto& counter = label.AddComponent<GameCountText>();
    engine::FieldReader reader("test");
    engine::FieldsOf<GameCountText>().Read(engine::ParseJson(R"({"_prefix": "Runs: "})", "test"), counter, reader);
    label.SetActive(true);
    Step();
    ASSERT_NE(label.GetComponent<engine::Text>(), nullptr);
    EXPECT_EQ(label.GetComponent<engine::Text>()->GetText(), "Runs: 0");
}

}  // namespace
