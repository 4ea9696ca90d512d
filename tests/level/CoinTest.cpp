// Coin pickups: effect, count, sound and removal, in that order.

#include <gmock/gmock.h>

#include <limits>

#include "audio/AudioSettings.h"
#include "level/Coin.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Lifetime.h"
#include "run/Player.h"
#include "tests/support/GameContentTest.h"
#include "values/ValueField.h"

using engine::SceneObject;

namespace {

// Checks a coin pickup from end to end. A test builds a coin from JSON fields and calls its
// Interact with the player directly, so no physics step is involved. It then looks at what the
// pickup left behind: the COINS value, an object named "Clip" for the sound, and the effect. Some
// checks come before the next Step and some after it, because the coin itself goes only at the end
// of the frame.
class CoinTest : public testing_support::GameContentTest {
protected:
    void SetUp() override {
        GameContentTest::SetUp();
        player = &SceneObject::Create("Player").AddComponent<Game::Player>();
    }
    Coin& MakeCoin(const char* fields = "{}") {
        auto& object = SceneObject::Create("Coin");
        // The coin stays inactive until its fields are read, so it becomes active with its clip
        // and effect already in place.
        object.SetActive(false);
        auto& collider = object.AddComponent<engine::SphereCollider>();
        collider.SetIsTrigger(true);
        auto& coin = object.AddComponent<Coin>();
        engine::FieldReader reader("test");
        engine::FieldsOf<Coin>().Read(engine::ParseJson(fields, "test"), coin, reader);
        object.SetActive(true);
        return coin;
    }
    void Collect(Coin& coin) {
        auto* collider = coin.GetComponent<engine::Collider>();
        coin.Interact(*player, HitInfo{*collider, coin.Owner()});
    }
    static auto* Coins() { return Tavrin::ObjectEssentials::Scriptable::ValueField<int>("COINS").Item(); }
    static bool AnyClipObject() { return SceneObject::Find("Clip") != nullptr; }
    Game::Player* player = nullptr;
};

TEST_F(CoinTest, TenPickupsAddTenAndTellTheListenersBeforeTheSound) {
    std::vector<bool> soundBeforeListener;
    // The listener notes whether a clip object exists at the moment the count changes. Ten times
    // false proves that the count was told before the sound was made, in each pickup.
    Coins()->Binder().Bind([&](const int&) { soundBeforeListener.push_back(AnyClipObject()); }, this);
    for (int i = 0; i < 10; ++i) {
        Coin& coin = MakeCoin(R"({"_clip": {"asset": "sound/coin"}})");
        // The reference turns false once the object is destroyed, so it can be checked after the
        // Step, when the coin itself must not be touched.
        engine::Ref<SceneObject> object = coin.Owner();
        Collect(coin);
        Step();  // the coin goes at the end of the frame; the clip objects after their sound
        EXPECT_FALSE(object);
        // One second lets this pickup's clip object go. If it stayed, the next pickup's listener
        // would find it and record true.
        StepSeconds(1.0, 0.05);
    }
    EXPECT_EQ(Coins()->Get(), 10);
    EXPECT_EQ(soundBeforeListener, std::vector<bool>(10, false));
    // The listener captures a local vector by reference, so it must be unbound before the test
    // returns.
    Coins()->Binder().UnBind(this);
}

TEST_F(CoinTest, AFullPurseStaysAtTheLargestBalance) {
    // One below the limit: the first pickup reaches the largest int, and the second would overflow
    // it but must leave it unchanged.
    Coins()->Set(std::numeric_limits<int>::max() - 1);
    for (int i = 0; i < 2; ++i) Collect(MakeCoin());
    EXPECT_EQ(Coins()->Get(), std::numeric_limits<int>::max());
}

// A coin whose clip is missing still plays "nothing" on an object of its own, which must
// not stay behind: one object per pickup would pile up over a run.
TEST_F(CoinTest, APickupWithoutAClipLeavesNoAudioObjectBehind) {
    for (int i = 0; i < 3; ++i) Collect(MakeCoin());
    // Objects due to go at the end of the frame are gone only after a step.
    Step();
    EXPECT_FALSE(AnyClipObject());
    EXPECT_EQ(Coins()->Get(), 3);
}

TEST_F(CoinTest, WithSoundsOffACoinCountsAndGoesWithoutAnyAudioObject) {
    Tavrin::Audio::AudioSettings::SetEnable(0, false);
    Coin& coin = MakeCoin(R"({"_clip": {"asset": "sound/coin"}})");
    Collect(coin);
    // There is no Step before this check, so an object made and removed within the frame would
    // still be caught.
    EXPECT_FALSE(AnyClipObject());
    EXPECT_EQ(Coins()->Get(), 1);
}

TEST_F(CoinTest, TheSoundFollowsTheCameraAtAThirdOfItsVolumeAndTheEffectAppearsWhereTheCoinWas) {
    auto& camera = SceneObject::Create("Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    auto& holder = SceneObject::Create("Effects");
    // The inactive holder hides the original from Find, so the "Sparkle" found after the pickup
    // must be a new, active copy.
    holder.SetActive(false);
    auto& effect = SceneObject::Create("Sparkle", &holder.GetTransform());
    Coin& coin = MakeCoin(R"({"_clip": {"asset": "sound/coin"}})");
    struct Reader : engine::FieldReader {
        using FieldReader::FieldReader;
        engine::Object* target = nullptr;
        // Answers every id with the one target, so the number in "ref" does not matter.
        engine::Object* FindById(std::int64_t) override { return target; }
    } reader("test");
    reader.target = &effect;
    // This second read names only _effect; the clip from the first read stays, as the sound checks
    // below need it.
    engine::FieldsOf<Coin>().Read(engine::ParseJson(R"({"_effect": {"ref": 1}})", "test"), coin, reader);
    coin.GetTransform().SetPosition({1, 2, 3});
    Collect(coin);
    SceneObject* clip = SceneObject::Find("Clip");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetTransform().Parent(), &camera.GetTransform());
    EXPECT_FLOAT_EQ(clip->GetComponent<engine::AudioSource>()->Volume(), 0.35f);
    EXPECT_TRUE(clip->GetComponent<engine::AudioSource>()->IsPlaying());
    SceneObject* sparkle = SceneObject::Find("Sparkle");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->GetTransform().Position(), engine::Vector3(1, 2, 3));
}

// Coins taken within STREAK_SECONDS of each other chime a step higher each, up to the
// last clip of the row; a longer pause starts the row again.
TEST_F(CoinTest, CoinsInARowChimeAStepHigherEach) {
    const char* fields = R"({"_clip": {"asset": "sound/coin"},
        "_streakClips": [{"asset": "sound/coin1"}, {"asset": "sound/coin2"}, {"asset": "sound/coin3"}]})";
    // Takes one coin and returns the path of the clip it played, or an empty string if there was
    // no clip object.
    auto chimed = [&] {
        Coin& coin = MakeCoin(fields);
        Collect(coin);
        SceneObject* clip = SceneObject::Find("Clip");
        std::string name = clip ? engine::Resources::PathOf(*clip->GetComponent<engine::AudioSource>()->Clip()).value_or("?") : "";
        // Removed at once, so that the next Find cannot return this pickup's clip.
        if (clip) engine::DestroyImmediate(*clip);
        return name;
    };
    std::vector<std::string> heard;
    for (int i = 0; i < 4; ++i) {
        heard.push_back(chimed());
        StepSeconds(0.3);
    }
    // Adds to the 0.3 s already stepped after the fourth coin, so the pause is surely longer than
    // the streak allows. The fourth coin repeated coin3, the last of the row, and the fifth is
    // back at coin1.
    StepSeconds(Coin::STREAK_SECONDS + 0.1);
    heard.push_back(chimed());
    EXPECT_EQ(heard, (std::vector<std::string>{"sound/coin1", "sound/coin2", "sound/coin3", "sound/coin3", "sound/coin1"}));
}

}  // namespace
