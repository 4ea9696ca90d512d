#pragma once
// A headless engine over a temporary data folder whose content holds a registry with
// the coin value "COINS" (an int value starting at 0).

#include <string>

#include "platform/storage/StoredSettings.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempDataFolder.h"
#include "values/IValue.h"
#include "values/ValueField.h"

namespace economy_tests {

inline constexpr const char* COINS_ID = "7d0e4c1a-2b3f-4a5c-8d6e-9f0a1b2c3d4e";

class EconomyTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        data.OpenStore();
        data.WriteResource("ValueGroups/Coins", std::string(R"({"type": "IntValue", "id": ")") + COINS_ID +
                                                    R"(", "_initialValue": 0})");
        data.WriteResource("ValueGroups/Values",
                           R"({"type": "Values", "items": [{"key": "COINS", "value": {"asset": "ValueGroups/Coins"}}]})");
    }

    static Tavrin::ObjectEssentials::IValue<int>& Coins() {
        auto* coins = Tavrin::ObjectEssentials::Scriptable::ValueField<int>("COINS").Item();
        if (!coins) throw std::runtime_error("the test registry has no COINS");
        return *coins;
    }
    // The balance as the stored settings hold it, whatever is in memory.
    static int StoredCoins() { return engine::StoredSettings::GetInt(COINS_ID, 0); }

    // A restart of the program: every asset and object goes, the store is opened again.
    void Restart() {
        RestartEngine();
        data.ReopenStore();
    }

    testing_support::TempDataFolder data;
};

}  // namespace economy_tests
