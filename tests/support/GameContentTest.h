#pragma once
// A headless test over the game's own content/ folder, with an empty store in a
// temporary data folder (the player's own folder is never touched).

#include "platform/resources/Resources.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempDataFolder.h"

namespace testing_support {

class GameContentTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        data.OpenStore();
        engine::Resources::SetContentFolder(TEST_CONTENT_DIR);
    }
    TempDataFolder data;  // restores the content folder afterwards
};

}  // namespace testing_support
