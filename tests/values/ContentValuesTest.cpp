// The game's own registry and value assets, as shipped in content/.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/Guid.h"
#include "platform/resources/Resources.h"
#include "tests/support/GameContentTest.h"
#include "values/ValueKinds.h"
#include "values/Values.h"

using namespace Tavrin::ObjectEssentials::Scriptable;
using Tavrin::ObjectEssentials::Scriptable::Utils::Values;

namespace {

// Checks the shipped default registry in two passes: five values looked up by key and type against
// their starting settings, then a walk over every entry for the rules they share. Renaming a key
// or changing a value's type in the content fails here.
class ContentValuesTest : public testing_support::GameContentTest {};

TEST_F(ContentValuesTest, AFreshDeviceStartsWithNoCoinsMusicSoundAndVibrationOnAndTheDesignedSteering) {
    Values* registry = Values::Default();
    ASSERT_NE(registry, nullptr);
    auto* coins = dynamic_cast<IntValue*>(registry->Get<int>("COINS"));
    auto* music = dynamic_cast<BoolValue*>(registry->Get<bool>("MUSIC"));
    auto* sound = dynamic_cast<BoolValue*>(registry->Get<bool>("SOUND_EFFECT"));
    // A cast gives null for a missing value or one of another class, so this stops the test before
    // any is dereferenced.
    ASSERT_TRUE(coins && music && sound);
    EXPECT_EQ(coins->Get(), 0);
    EXPECT_TRUE(music->Get());
    EXPECT_TRUE(sound->Get());
    auto* vibration = dynamic_cast<BoolValue*>(registry->Get<bool>("VIBRATION"));
    auto* steering = dynamic_cast<FloatValue*>(registry->Get<float>("STEERING"));
    ASSERT_TRUE(vibration && steering);
    EXPECT_TRUE(vibration->Get());
    EXPECT_EQ(steering->Get(), 0.5f);  // the slider's middle: the steering as designed

    std::set<std::string> ids;
    for (const auto& entry : registry->Enumerate()) {
        // Stops at an empty entry, which the checks below would dereference; those only record
        // failures, so one run reports every bad entry.
        ASSERT_TRUE(entry.value) << entry.key;
        EXPECT_FALSE(entry.value->IsTemp()) << entry.key << " must survive a restart";
        EXPECT_TRUE(engine::Guid::IsText(entry.value->Id())) << entry.key;
        EXPECT_TRUE(ids.insert(entry.value->Id()).second) << entry.key << " shares its id";
    }
    // Adding a value to the content means raising this count.
    EXPECT_EQ(ids.size(), 5u);
}

}  // namespace
