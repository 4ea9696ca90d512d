// The value registry: a tree of groups walked depth first, a lookup map filled once,
// and the handles through which code reaches values by key or by reference.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/storage/Json.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempDataFolder.h"
#include "values/ValueField.h"
#include "values/ValueKinds.h"
#include "values/Values.h"

using Tavrin::ObjectEssentials::IValue;
using namespace Tavrin::ObjectEssentials::Scriptable;
using Tavrin::ObjectEssentials::Scriptable::Utils::Values;
using testing::ElementsAre;

namespace {

// Root: FIRST, then group A (COINS, then its child group C with DEEP), then group B (LAST).
class RegistryTest : public testing_support::HeadlessTest {
protected:
    // Writes the tree as JSON resources into a temporary folder. Nothing is loaded here, so a test
    // can still add groups or change the content folder before its first lookup.
    void SetUp() override {
        HeadlessTest::SetUp();
        data.OpenStore();
        WriteValue("First", "BoolValue", "true");
        WriteValue("Coins", "IntValue", "0");
        WriteValue("Deep", "FloatValue", "1.5");
        // The last argument is pasted in as raw JSON, so a string value must bring its own quotes.
        WriteValue("Last", "StringValue", "\"end\"");
        Group("ValueGroups/C", {}, {{"DEEP", "Deep"}});
        Group("ValueGroups/A", {"ValueGroups/C"}, {{"COINS", "Coins"}});
        Group("ValueGroups/B", {}, {{"LAST", "Last"}});
        Group("ValueGroups/Values", {"ValueGroups/A", "ValueGroups/B"}, {{"FIRST", "First"}});
    }

    void WriteValue(const std::string& name, const std::string& kind, const std::string& initial) {
        // Each call makes a new id, so no two value assets share one.
        data.WriteResource("ValueGroups/Items/" + name,
                           "{\"type\": \"" + kind + "\", \"id\": \"" + engine::Guid::NewText() + "\", \"_initialValue\": " +
                               initial + "}");
    }

    // Children are given by full resource path, items as a key and an asset name under
    // ValueGroups/Items/. Neither is escaped, so plain names are needed.
    void Group(const std::string& path, const std::vector<std::string>& children,
               const std::vector<std::pair<std::string, std::string>>& items) {
        std::string json = "{\"type\": \"Values\", \"children\": [";
        // The bracketed right-hand side is already a std::string, which lets the separator in
        // front be a plain literal. The first child gets no comma.
        for (std::size_t i = 0; i < children.size(); ++i) json += (i ? ", " : "") + ("{\"asset\": \"" + children[i] + "\"}");
        json += "], \"items\": [";
        for (std::size_t i = 0; i < items.size(); ++i)
            json += std::string(i ? ", " : "") + "{\"key\": \"" + items[i].first +
                    "\", \"value\": {\"asset\": \"ValueGroups/Items/" + items[i].second + "\"}}";
        data.WriteResource(path, json + "]}");
    }

    testing_support::TempDataFolder data;
};

TEST_F(RegistryTest, TheWalkTakesAGroupsOwnEntriesFirstThenEachChildDepthFirst) {
    std::vector<std::string> keys;
    for (const auto& entry : Values::Default()->Enumerate()) keys.push_back(entry.key);
    // DEEP comes before LAST because group A's child is walked to its end before group B is
    // entered.
    EXPECT_THAT(keys, ElementsAre("FIRST", "COINS", "DEEP", "LAST"));
}

TEST_F(RegistryTest, KeysInChildGroupsAreFoundAndAMissingKeyWarnsAndYieldsNothing) {
    Values& registry = *Values::Default();
    IValue<int>* coins = registry.Get<int>("COINS");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(registry.Get<float>("DEEP")->Get(), 1.5f);
    // The indexer returns the untyped interface, so the typed pointer is cast to it before the two
    // are compared.
    EXPECT_EQ(registry["COINS"], static_cast<IValue<>*>(coins));

    EXPECT_EQ(registry["NOPE"], nullptr);
    EXPECT_TRUE(Logged("Value Key NotFound:NOPE", engine::LogLevel::Warning));

    // The warning about NOPE is cleared first, so that the empty log below speaks only for the
    // mismatched type.
    engine::Log::ClearRecords();
    EXPECT_EQ(registry.Get<bool>("COINS"), nullptr);  // another type: empty, and no message
    EXPECT_TRUE(engine::Log::Records().empty());
}

TEST_F(RegistryTest, TheRootIsLoadedOnceAndFoundAgainAfterTheAssetsWereUnloaded) {
    Values* root = Values::Default();
    EXPECT_EQ(Values::Default(), root);
    EXPECT_EQ(root->AssetPath(), "ValueGroups/Values");

    // After the restart the old root may point to an unloaded asset, so only the newly fetched
    // pointer is used from here on.
    RestartEngine();
    Values* again = Values::Default();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->Get<int>("COINS"), nullptr);
}

TEST_F(RegistryTest, AHandleFindsItsValueByKeyOrByDirectReference) {
    ValueField<int> byKey("COINS");
    EXPECT_EQ(byKey.Item(), Values::Default()->Get<int>("COINS"));

    // As a designer sets it on a component: another key's value, or a direct reference.
    auto direct = engine::Json::Read<ValueField<int>>(
        R"({"type": 1, "key": "FIRST", "item": {"asset": "ValueGroups/Items/Coins"}})");
    // Type 1 takes the referenced item and ignores the key: the handle names FIRST, a bool value,
    // yet yields COINS.
    EXPECT_EQ(direct.Item(), Values::Default()->Get<int>("COINS"));

    // The key exists but holds another type, which gives null just as a missing key does; only the
    // missing key is expected to warn.
    EXPECT_EQ(ValueField<int>("LAST").Item(), nullptr);  // a string value, not an int one
    EXPECT_EQ(ValueField<int>("MISSING").Item(), nullptr);
    EXPECT_TRUE(Logged("Value Key NotFound:MISSING", engine::LogLevel::Warning));

    // Reading accepts the unknown type 7; the error comes only when Item() has to choose how to
    // resolve it.
    auto broken = engine::Json::Read<ValueField<int>>(R"({"type": 7, "key": "COINS"})");
    EXPECT_THROW(broken.Item(), engine::ArgumentOutOfRangeError);
}

TEST_F(RegistryTest, WithoutARegistryAssetEveryHandleYieldsNothing) {
    // Done before this test's first Values::Default(), since a root that has been loaded is kept.
    engine::Resources::SetContentFolder(data.Path() / "empty");
    EXPECT_EQ(Values::Default(), nullptr);
    EXPECT_EQ(ValueField<int>("COINS").Item(), nullptr);
}

// A group that lists itself further down must not walk forever; where two groups
// register one key, the first in the walk wins.
TEST_F(RegistryTest, AGroupListedUnderItselfEndsThatBranchAndTheFirstOfTwoEqualKeysWins) {
    // 99 differs from the 0 in Coins, so the value found tells which of the two entries won.
    WriteValue("Other", "IntValue", "99");
    Group("ValueGroups/Loop", {"ValueGroups/Loop2"}, {{"COINS", "Coins"}});
    Group("ValueGroups/Loop2", {"ValueGroups/Loop"}, {{"COINS", "Other"}});
    auto* loop = engine::Resources::Load<Values>("ValueGroups/Loop");
    ASSERT_NE(loop, nullptr);
    // The walk gives Loop's COINS, then Loop2's COINS, and stops on meeting Loop again. Enumerate
    // keeps both equal keys; only the lookup settles on the first.
    EXPECT_EQ(loop->Enumerate().size(), 2u);
    EXPECT_EQ(loop->Get<int>("COINS")->Get(), 0);
}

}  // namespace
