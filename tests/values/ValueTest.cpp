// Observable values: read once from the stored settings, written through at every set,
// listeners told in a fixed order, temporary values kept out of the store.

#include <gmock/gmock.h>

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Guid.h"
#include "platform/resources/Resources.h"
#include "platform/storage/StoredSettings.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempDataFolder.h"
#include "values/ValueKinds.h"

using engine::Resources;
using engine::StoredSettings;
using Tavrin::ObjectEssentials::IValue;
using namespace Tavrin::ObjectEssentials::Scriptable;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Tests name this id to look in the store directly, past the value object. SetUp writes it into
// the asset, so both sides agree on the key.
constexpr const char* COINS_ID = "0f3c6a52-8d1e-4b7a-9c2d-5e6f70818293";
constexpr const char* TEMP_ID = "1a2b3c4d-5e6f-4a8b-9c0d-1e2f3a4b5c6d";

class ValueTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        data.OpenStore();
        WriteValue("Coins", "IntValue", COINS_ID, "0");
        WriteValue("Lives", "IntValue", "2b3c4d5e-6f70-4182-a3b4-c5d6e7f80912", "3");
        WriteValue("Temp", "IntValue", TEMP_ID, "4", true);
        WriteValue("Name", "StringValue", "3c4d5e6f-7081-4293-b4c5-d6e7f8091a2b", "\"runner\"");
        WriteValue("Distance", "LongValue", "4d5e6f70-8192-43a4-85d6-e7f8091a2b3c", "0");
        WriteValue("Ratio", "DoubleValue", "5e6f7081-92a3-44b5-96e7-f8091a2b3c4d", "0.5");
        WriteValue("Spawn", "Vector3Value", "6f708192-a3b4-45c6-a7f8-091a2b3c4d5e", "{\"x\": 0, \"y\": 1, \"z\": 0}");
    }

    // Writes one asset file as JSON. The initial value is pasted in as it stands, so a string must
    // bring its own quotes and a vector its own braces; "Temp" becomes {"type": "IntValue", "id":
    // ..., "isTemp": true, "_initialValue": 4}.
    void WriteValue(const std::string& name, const std::string& kind, const std::string& id, const std::string& initial,
                    bool temp = false) {
        data.WriteResource("ValueGroups/" + name, "{\"type\": \"" + kind + "\", \"id\": \"" + id + "\", \"isTemp\": " +
                                                      (temp ? "true" : "false") + ", \"_initialValue\": " + initial + "}");
    }

    // Throws on a missing asset instead of returning null, so the test fails with the asset's
    // name. Restart unloads the assets, so tests call this again afterwards rather than use a
    // reference from before it.
    template <class V = IntValue>
    V& Load(const std::string& name) {
        auto* value = Resources::Load<V>("ValueGroups/" + name);
        if (!value) throw std::runtime_error("no value asset " + name);
        return *value;
    }

    // A restart of the program: every asset is unloaded, the store is opened again.
    void Restart() {
        RestartEngine();
        data.ReopenStore();
    }

    // GoogleTest builds a new fixture for each test, so no test sees another's settings. Within a
    // test the folder outlives Restart, which is how stored values and asset files are found
    // again.
    testing_support::TempDataFolder data;
};

TEST_F(ValueTest, AValueReadsItsInitialValueUntilSetAndPersistsAcrossARestart) {
    IntValue& coins = Load("Coins");
    // Loading does not read the value yet; the first Get fills the cache.
    EXPECT_FALSE(coins.Cached());
    EXPECT_EQ(coins.Get(), 0);
    EXPECT_TRUE(coins.Cached());
    EXPECT_FALSE(StoredSettings::HasKey(COINS_ID));  // reading stores nothing

    coins.Set(7);
    EXPECT_EQ(StoredSettings::GetInt(COINS_ID, 0), 7);  // under the asset's id, not its key

    Restart();
    IntValue& reloaded = Load("Coins");
    EXPECT_EQ(reloaded.Id(), COINS_ID);
    // The conversion to int reads the value as Get does. The stored 7 wins over the asset's
    // initial 0.
    EXPECT_EQ(static_cast<int>(reloaded), 7);
}

TEST_F(ValueTest, OnceReadTheValueComesFromMemoryUntilTheAssetIsLoadedAgain) {
    IntValue& lives = Load("Lives");
    EXPECT_EQ(lives.CurrentValue(), 3);
    StoredSettings::SetInt(lives.Id(), 9);  // behind the value's back
    EXPECT_EQ(lives.CurrentValue(), 3);

    // The 9 written past the object shows up only now, because the reloaded asset has no cached
    // value and reads the store.
    Restart();
    EXPECT_EQ(Load("Lives").CurrentValue(), 9);
}

TEST_F(ValueTest, EverySetNotifiesTheBaseBinderThenChangedThenTheTypedBinder) {
    IntValue& coins = Load("Coins");
    std::vector<std::string> calls;
    coins.BaseBinder().Bind([&](const std::any& v) { calls.push_back("base:" + std::to_string(std::any_cast<int>(v))); },
                            &calls);
    engine::Subscription changed = coins.Changed.Subscribe([&](IValue<>& v) {
        // Changed hands over the value itself, not the number, so the listener casts to the typed
        // interface and calls Get. That Get already returns the new 5, so the value is updated
        // before its listeners run.
        calls.push_back("changed:" + std::to_string(dynamic_cast<IValue<int>&>(v).Get()));
    });
    coins.Binder().Bind([&](const int& v) { calls.push_back("typed:" + std::to_string(v)); }, &calls);

    coins.Set(5);
    coins.Set(5);  // the same value again is written and told again
    EXPECT_THAT(calls, ElementsAre("base:5", "changed:5", "typed:5", "base:5", "changed:5", "typed:5"));
    EXPECT_EQ(StoredSettings::GetInt(COINS_ID, 0), 5);
}

// A listener that sets the value again (clamping it, say) starts a raise of its own; the
// listeners after it in the first raise still hear what that raise was made with.
TEST_F(ValueTest, EveryTypedListenerOfARaiseHearsTheValueItWasRaisedWith) {
    IntValue& coins = Load("Coins");
    std::vector<std::string> heard;
    coins.Binder().Bind([&](const int& v) { heard.push_back("first:" + std::to_string(v)); }, &heard);
    // Only the address of this variable is used, to give the binding a second argument different
    // from the others; its content is never read. The same goes for the variable named last below.
    int clamp = 0;
    coins.Binder().Bind([&](const int& v) {
        // The nested Set ends by itself, since 10 is not above 10 and the listener does nothing on
        // the second raise.
        if (v > 10) coins.Set(10);
    }, &clamp);
    int last = 0;
    coins.Binder().Bind([&](const int& v) { heard.push_back("last:" + std::to_string(v)); }, &last);

    coins.Set(25);
    // Set(25) tells the first listener 25, then the clamping one, whose Set(10) runs a whole raise
    // (first:10, last:10) before the outer raise goes on with last:25. The last listener therefore
    // hears the older number last, although the value holds 10.
    EXPECT_THAT(heard, ElementsAre("first:25", "first:10", "last:10", "last:25"));
    EXPECT_EQ(coins.Get(), 10);
}

TEST_F(ValueTest, ASetBeforeAnyReadLeavesTheValueCachedWithWhatWasWritten) {
    StoredSettings::SetInt(COINS_ID, 40);
    IntValue& coins = Load("Coins");
    // The 40 already in the store is never read; this write replaces it.
    coins.Set(12);
    EXPECT_TRUE(coins.Cached());  // the notification read it back
    EXPECT_EQ(coins.Get(), 12);
}

TEST_F(ValueTest, ATemporaryValueNeverTouchesTheStoreAndStartsAtZeroInAFreshRun) {
    IntValue& temp = Load("Temp");
    EXPECT_EQ(temp.Get(), 0);  // not its initial value 4: a temporary value is never reset on load
    // No Set in this test passes -1, so an 8 below can only have come from the listener.
    int heard = -1;
    temp.Binder().Bind([&](const int& v) { heard = v; }, this);
    temp.Set(8);
    EXPECT_EQ(heard, 8);
    EXPECT_EQ(temp.Get(), 8);
    EXPECT_FALSE(StoredSettings::HasKey(TEMP_ID));

    Restart();
    EXPECT_EQ(Load("Temp").Get(), 0);
}

TEST_F(ValueTest, ClearValueForgetsTheStoredValueWithoutTellingListeners) {
    IntValue& lives = Load("Lives");
    lives.Set(1);
    int told = 0;
    // Bound after Set(1), so the count covers only what clearing and the read after it do.
    lives.Binder().Bind([&](const int&) { ++told; }, this);

    lives.ClearValueContext();
    // With the stored 1 gone, Get falls back to the asset's initial value 3, and the check below
    // shows that this read does not store it again.
    EXPECT_EQ(lives.Get(), 3);
    EXPECT_FALSE(StoredSettings::HasKey(lives.Id()));
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(Logged("Lives Cleared!", engine::LogLevel::Info));

    IntValue& temp = Load("Temp");
    temp.Set(6);
    // Clearing a temporary value only logs a message; the 6 in memory stays.
    temp.ClearValue();
    EXPECT_EQ(temp.Get(), 6);
    EXPECT_TRUE(Logged("The Value is Temp", engine::LogLevel::Info));
}

TEST_F(ValueTest, ResetOnBuildReturnsEvenATemporaryValueToItsInitialValue) {
    IntValue& temp = Load("Temp");
    temp.Set(6);
    // Drops the cached 6 so that the next Get gives the initial 4, unlike a plain load, after
    // which a temporary value reads 0.
    temp.ResetOnBuild();
    EXPECT_FALSE(temp.Cached());
    EXPECT_EQ(temp.Get(), 4);
}

TEST_F(ValueTest, SetValueTakesOnlyTheValuesOwnType) {
    IntValue& coins = Load("Coins");
    Value<>& untyped = coins;
    int told = 0;
    coins.Binder().Bind([&](const int&) { ++told; }, this);

    untyped.SetValue(std::any(21));
    EXPECT_EQ(std::any_cast<int>(untyped.GetValue()), 21);
    // The type must match exactly: a double or a 64-bit 21 is refused although either would
    // convert to int without loss. A refused call changes nothing and tells nobody, hence the
    // value 21 and the single notification below.
    EXPECT_THROW(untyped.SetValue(std::any(21.0)), engine::InvalidCastError);
    EXPECT_THROW(untyped.SetValue(std::any(std::int64_t{21})), engine::InvalidCastError);
    EXPECT_EQ(coins.Get(), 21);
    EXPECT_EQ(told, 1);
}

TEST_F(ValueTest, ValuesOfTheJsonKindsPersistExactly) {
    // This is 2^53 + 1, the first positive integer a double cannot hold; stored by way of a double
    // it would come back as 9007199254740992.
    const std::int64_t far = 9'007'199'254'740'993;
    Load<StringValue>("Name").Set("tube");
    Load<LongValue>("Distance").Set(far);
    // The sum is 0.30000000000000004 as a double, so a store that rounded it to 0.3 would fail the
    // exact comparison after the restart.
    Load<DoubleValue>("Ratio").Set(0.1 + 0.2);
    Load<Vector3Value>("Spawn").Set(engine::Vector3(0.1f, -3, 1e9f));

    Restart();
    EXPECT_EQ(Load<StringValue>("Name").Get(), "tube");
    EXPECT_EQ(Load<LongValue>("Distance").Get(), far);
    EXPECT_EQ(Load<DoubleValue>("Ratio").Get(), 0.1 + 0.2);
    EXPECT_EQ(Load<Vector3Value>("Spawn").Get(), engine::Vector3(0.1f, -3, 1e9f));
}

TEST_F(ValueTest, AValueMadeAtRunTimeHasAFreshIdSoWhatItStoresIsNotFoundAgain) {
    // Made without an asset file, so the id is not read from one; each object gets its own.
    IntValue first;
    IntValue second;
    EXPECT_TRUE(engine::Guid::IsText(first.Id()));
    EXPECT_NE(first.Id(), second.Id());
    first.Set(5);
    EXPECT_EQ(StoredSettings::GetInt(first.Id(), 0), 5);
    EXPECT_EQ(second.Get(), 0);
}

TEST_F(ValueTest, PrintValueLogsTheCurrentValue) {
    StringValue& name = Load<StringValue>("Name");
    IntValue& lives = Load("Lives");
    // Cleared after the loads, so that only the two prints are counted.
    engine::Log::ClearRecords();
    name.PrintValue();
    lives.PrintValue();
    // ASSERT stops the test here if the count is wrong, which keeps the indexing below within
    // bounds.
    ASSERT_EQ(engine::Log::Records().size(), 2u);
    EXPECT_EQ(engine::Log::Records()[0].text, "runner");
    EXPECT_EQ(engine::Log::Records()[1].text, "3");
}

}  // namespace
