// The game's stored-settings wrapper: 64-bit integers as decimal text, booleans as 1/0.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "base/PrefManager.h"
#include "platform/storage/StoredSettings.h"
#include "tests/support/TempDataFolder.h"

using engine::StoredSettings;
using MyGame::PrefManager;

namespace {

// Each test writes through the wrapper and reads back through it or straight from the store, so
// both the round trip and the stored form are pinned. GoogleTest builds a new fixture for every
// test and calls SetUp before the body, so the store is open by the first write.
class PrefManagerTest : public testing::Test {
protected:
    void SetUp() override { data.OpenStore(); }
    testing_support::TempDataFolder data;
};

TEST_F(PrefManagerTest, LongsAreDecimalTextAndTextThatIsNoNumberReadsAsZero) {
    PrefManager::SetLong("distance", -42);
    EXPECT_EQ(StoredSettings::GetString("distance", ""), "-42");
    EXPECT_EQ(PrefManager::GetLong("distance", 7), -42);
    // Nineteen digits: a detour through a double would round the value and fail here.
    PrefManager::SetLong("far", std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(PrefManager::GetLong("far", 0), std::numeric_limits<std::int64_t>::max());

    EXPECT_EQ(PrefManager::GetLong("absent", 99), 99);
    struct Case {
        const char* stored;
        std::int64_t read;
    };
    // The default passed below is 5, yet bad text must give 0: a default stands in for a missing
    // key, not an unreadable value. The twenty nines exceed the 64-bit range and also give 0
    // rather than the nearest limit.
    for (Case c : {Case{" 15 ", 15}, Case{"+8", 8}, Case{"twelve", 0}, Case{"12abc", 0}, Case{"", 0},
                   Case{"99999999999999999999", 0}, Case{"+-3", 0}}) {
        StoredSettings::SetString("text", c.stored);
        EXPECT_EQ(PrefManager::GetLong("text", 5), c.read) << '"' << c.stored << '"';
    }
}

TEST_F(PrefManagerTest, BoolsAreTheIntOneOrZeroAndOnlyOneReadsAsTrue) {
    PrefManager::SetBool("flag", true);
    EXPECT_EQ(StoredSettings::GetInt("flag", -1), 1);
    EXPECT_TRUE(PrefManager::GetBool("flag", false));
    PrefManager::SetBool("flag", false);
    EXPECT_EQ(StoredSettings::GetInt("flag", -1), 0);
    // With true as the default, false can only come from the stored 2.
    StoredSettings::SetInt("flag", 2);
    EXPECT_FALSE(PrefManager::GetBool("flag", true));

    EXPECT_TRUE(PrefManager::GetBool("absent", true));
    EXPECT_FALSE(PrefManager::GetBool("absent", false));
}

TEST_F(PrefManagerTest, TheOtherOperationsGoStraightToTheStore) {
    PrefManager::SetInt("int", 3);
    PrefManager::SetFloat("float", 1.5f);
    PrefManager::SetString("text", "abc");
    EXPECT_EQ(PrefManager::GetInt("int", 0), 3);
    // 1.5 is exact in binary, so plain equality holds.
    EXPECT_EQ(PrefManager::GetFloat("float", 0), 1.5f);
    EXPECT_EQ(PrefManager::GetString("text", ""), "abc");
    EXPECT_EQ(PrefManager::GetInt("absent", -4), -4);
    EXPECT_TRUE(PrefManager::HasKey("int"));

    PrefManager::Clear();
    EXPECT_FALSE(PrefManager::HasKey("int"));
    EXPECT_FALSE(PrefManager::HasKey("text"));
}

}  // namespace
