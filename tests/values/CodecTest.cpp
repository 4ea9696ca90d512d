// The stored-value codec: four built-in types in the store's own slots, every other
// type as JSON text that reads back exactly.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "economy/LockDetails.h"
#include "platform/core/Errors.h"
#include "platform/core/Math.h"
#include "platform/storage/StoredSettings.h"
#include "tests/support/TempDataFolder.h"
#include "values/PrefManager.h"

using engine::StoredSettings;
using Tavrin::ObjectEssentials::Scriptable::PrefManager;

namespace {

// Checks how PrefManager lays values out in StoredSettings. Tests write through one of the two and
// read through the other to show which slot is used, or go through PrefManager both ways to show
// that nothing is lost. int, float, string and bool have direct slots; 64-bit integers, doubles,
// vectors and records go through JSON text in the string slot. Each test opens a store in a
// temporary data folder.
class CodecTest : public testing::Test {
protected:
    void SetUp() override { data.OpenStore(); }
    testing_support::TempDataFolder data;
};

TEST_F(CodecTest, BuiltInTypesUseTheStoresOwnSlots) {
    PrefManager::Set<int>("int", -7);
    PrefManager::Set<float>("float", 0.25f);
    PrefManager::Set<std::string>("text", "hello");
    PrefManager::Set<bool>("yes", true);
    PrefManager::Set<bool>("no", false);

    EXPECT_EQ(StoredSettings::GetInt("int", 0), -7);
    EXPECT_EQ(StoredSettings::GetFloat("float", 0.0f), 0.25f);
    EXPECT_EQ(StoredSettings::GetString("text", ""), "hello");
    // A bool shares the integer slot, as 1 or 0. The default of -1 is neither, so a missing entry
    // could not pass for a stored one.
    EXPECT_EQ(StoredSettings::GetInt("yes", -1), 1);
    EXPECT_EQ(StoredSettings::GetInt("no", -1), 0);

    EXPECT_EQ(PrefManager::Get<int>("int", 0), -7);
    EXPECT_EQ(PrefManager::Get<float>("float", 0.0f), 0.25f);
    EXPECT_EQ(PrefManager::Get<std::string>("text", ""), "hello");
}

TEST_F(CodecTest, ABoolIsTrueExactlyWhenTheStoredIntIsAboveZero) {
    struct Case {
        int stored;
        bool expected;
    };
    for (Case c : {Case{1, true}, Case{5, true}, Case{0, false}, Case{-3, false}}) {
        StoredSettings::SetInt("flag", c.stored);
        // The default passed is the opposite of the expected answer, so merely returning the
        // default would fail. A stored -3 reads as false although it is not zero.
        EXPECT_EQ(PrefManager::Get<bool>("flag", !c.expected), c.expected) << "stored " << c.stored;
    }
    EXPECT_TRUE(PrefManager::Get<bool>("absent", true));
    EXPECT_FALSE(PrefManager::Get<bool>("absent", false));
}

// Values that a detour through a float slot or a double would change.
TEST_F(CodecTest, OtherTypesAreJsonTextThatReadsBackExactly) {
    // This is 9007199254740993; a double would round it to 9007199254740992.
    const std::int64_t big = (std::int64_t{1} << 53) + 1;  // not representable as a double
    const double third = 1.0 / 3.0;
    PrefManager::Set<std::int64_t>("long", big);
    // The lowest 64-bit value has no positive counterpart in its type, so a parser that reads the
    // digits first and negates afterwards would overflow.
    PrefManager::Set<std::int64_t>("min", std::numeric_limits<std::int64_t>::min());
    PrefManager::Set<double>("double", third);
    PrefManager::Set("v2", engine::Vector2(0.1f, -2.5f));
    PrefManager::Set("v2i", engine::Vector2Int(-3, 4));
    PrefManager::Set("v3", engine::Vector3(1e-7f, 3.4e38f, -0.0f));
    // 2147483647 is not representable as a float, which would round it to 2147483648.
    PrefManager::Set("v3i", engine::Vector3Int(1, -2, 2147483647));
    PrefManager::Set("record", LockDetails{250});

    for (const char* key : {"long", "min", "double", "v2", "v2i", "v3", "v3i", "record"}) {
        // -99 is written by none of the entries above, so getting it back shows that the slot
        // holds nothing for this key.
        EXPECT_EQ(StoredSettings::GetInt(key, -99), -99) << key << " must not be in the integer slot";
        EXPECT_EQ(StoredSettings::GetFloat(key, -99.0f), -99.0f) << key << " must not be in the float slot";
        EXPECT_FALSE(StoredSettings::GetString(key, "").empty()) << key;
    }
    EXPECT_EQ(PrefManager::Get<std::int64_t>("long", 0), big);
    EXPECT_EQ(PrefManager::Get<std::int64_t>("min", 0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(PrefManager::Get<double>("double", 0.0), third);
    EXPECT_EQ(PrefManager::Get("v2", engine::Vector2()), engine::Vector2(0.1f, -2.5f));
    EXPECT_EQ(PrefManager::Get("v2i", engine::Vector2Int()), engine::Vector2Int(-3, 4));
    EXPECT_EQ(PrefManager::Get("v3", engine::Vector3()), engine::Vector3(1e-7f, 3.4e38f, -0.0f));
    EXPECT_EQ(PrefManager::Get("v3i", engine::Vector3Int()), engine::Vector3Int(1, -2, 2147483647));
    EXPECT_EQ(PrefManager::Get("record", LockDetails{}).coins, 250);
}

// One key is reused for int, bool, string, double and vector in turn. Each Delete must clear
// whichever slot the last Set filled, or the next read would find a leftover instead of its
// default.
TEST_F(CodecTest, AfterDeleteEveryTypeReadsItsDefault) {
    PrefManager::Set<int>("key", 3);
    PrefManager::Delete("key");
    EXPECT_EQ(PrefManager::Get<int>("key", 11), 11);
    PrefManager::Set<bool>("key", true);
    PrefManager::Delete("key");
    EXPECT_FALSE(PrefManager::Get<bool>("key", false));
    PrefManager::Set<std::string>("key", "x");
    PrefManager::Delete("key");
    EXPECT_EQ(PrefManager::Get<std::string>("key", "def"), "def");
    PrefManager::Set<double>("key", 2.5);
    PrefManager::Delete("key");
    EXPECT_EQ(PrefManager::Get<double>("key", -1.0), -1.0);
    PrefManager::Set("key", engine::Vector3(1, 2, 3));
    PrefManager::Delete("key");
    EXPECT_EQ(PrefManager::Get("key", engine::Vector3(9, 9, 9)), engine::Vector3(9, 9, 9));
    EXPECT_FALSE(StoredSettings::HasKey("key"));
}

TEST_F(CodecTest, StoredTextThatIsNotTheTypeIsAnErrorForTheReaderAndWritesNothing) {
    // Two kinds of bad text: this one is not valid JSON at all, while "twelve" below is valid JSON
    // of the wrong type. Both must surface as ContentError.
    StoredSettings::SetString("v3", "{\"x\": 1, \"y\": oops}");
    EXPECT_THROW(PrefManager::Get("v3", engine::Vector3()), engine::ContentError);
    StoredSettings::SetString("long", "\"twelve\"");
    EXPECT_THROW(PrefManager::Get<std::int64_t>("long", 0), engine::ContentError);
    // The failed read neither repairs nor replaces the entry: the original text is still there and
    // not the default.
    EXPECT_EQ(StoredSettings::GetString("long", ""), "\"twelve\"");
}

}  // namespace
