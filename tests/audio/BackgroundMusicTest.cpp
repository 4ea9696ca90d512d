// Background music: it follows the music switch, and a kept music goes from scene to
// scene while a loaded scene allows it.

#include <gmock/gmock.h>

#include "audio/AudioSettings.h"
#include "audio/BackgroundMusic.h"
#include "audio/Vibration.h"
#include "platform/app/AndroidBridge.h"
#include "platform/resources/Resources.h"
#include "tests/support/GameContentTest.h"
#include "tests/support/TestScenes.h"

using engine::SceneObject;
using engine::Scenes;
using Tavrin::Audio::AudioSettings;
using Tavrin::Audio::BackgroundMusic;

namespace {

constexpr int MUSIC = 1;

// A music object as content would make it: an audio source with the theme and the music.
SceneObject& Music(const char* name, bool keep, const char* allowedScenes, const char* id = "theme") {
    auto& object = SceneObject::Create(name);
    object.SetActive(false);
    auto& source = object.AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(engine::Resources::Load<engine::AudioClip>("music/theme"));
    auto& music = object.AddComponent<BackgroundMusic>();
    engine::FieldReader reader("test");
    engine::FieldsOf<BackgroundMusic>().Read(
        engine::ParseJson(std::string(R"({"_keepOnSceneLoad": )") + (keep ? "true" : "false") + R"(, "_allowedScenes": )" +
                              allowedScenes + R"(, "_id": ")" + id + "\"}",
                          "test"),
        music, reader);
    object.SetActive(true);
    return object;
}

bool Playing(const SceneObject* object) {
    return object && object->GetComponent<engine::AudioSource>()->IsPlaying();
}

class BackgroundMusicTest : public testing_support::GameContentTest {
protected:
    void SetUp() override {
        GameContentTest::SetUp();
        auto source = std::make_shared<testing_support::TestScenes>();
        source->Add("Loader", [](engine::Scene&) { Music("Music", true, "[0, 1]"); });
        source->Add("Main", [](engine::Scene&) { Music("Music copy", true, "[0, 1]"); });
        source->Add("Tutorial", [](engine::Scene&) {});
        Scenes::SetSource(source);
    }
};

TEST_F(BackgroundMusicTest, TheMusicFollowsTheSwitch) {
    AudioSettings::SetEnable(MUSIC, false);
    SceneObject& music = Music("Music", false, "[]");
    EXPECT_FALSE(Playing(&music));  // off at creation: silent
    AudioSettings::SetEnable(MUSIC, true);
    EXPECT_TRUE(Playing(&music));
    AudioSettings::SetEnable(0, false);  // the sound-effect switch does not touch it
    EXPECT_TRUE(Playing(&music));
    AudioSettings::SetEnable(MUSIC, false);
    EXPECT_FALSE(Playing(&music));
    EXPECT_TRUE(music.GetComponent<engine::AudioSource>()->Loop());
    // Not kept: it plays in its own scene and is never registered, whatever its list.
    EXPECT_EQ(BackgroundMusic::Registered("theme"), nullptr);
}

TEST_F(BackgroundMusicTest, AKeptMusicGoesOnInAllowedScenesAndLeavesOthers) {
    Scenes::LoadNow("Loader");
    SceneObject* first = SceneObject::Find("Music");
    ASSERT_TRUE(Playing(first));
    engine::Ref<SceneObject> kept(first);
    EXPECT_EQ(BackgroundMusic::Registered("theme"), first->GetComponent<BackgroundMusic>());

    Scenes::Load("Main");  // holds its own copy: the copy goes, the first plays on
    Step();
    Step();
    EXPECT_TRUE(kept);
    EXPECT_TRUE(Playing(kept.Get()));
    EXPECT_EQ(SceneObject::Find("Music copy"), nullptr);

    Scenes::Load("Tutorial");  // build index 2 is not allowed: the music removes itself
    Step();
    Step();
    EXPECT_FALSE(kept);
    EXPECT_EQ(BackgroundMusic::Registered("theme"), nullptr);
}

TEST_F(BackgroundMusicTest, AKeptMusicMadeInASceneItMayNotStayInGoesAtOnce) {
    Scenes::LoadNow("Tutorial");
    engine::Ref<SceneObject> music = Music("Music", true, "[0]");
    Step();
    EXPECT_FALSE(music);
}

TEST_F(BackgroundMusicTest, AnAdditivelyLoadedSceneCounts) {
    Scenes::LoadNow("Tutorial");
    Scenes::Load("Main", engine::LoadMode::Additive);  // build index 1 is loaded too now
    Step();
    engine::Ref<SceneObject> music = Music("Extra", true, "[1]", "extra");
    Step();
    EXPECT_TRUE(music);
}

TEST(VibrationTest, TheVibratorIsReachedThroughTheBridge) {
    engine::AndroidBridge::ClearCalls();
    EXPECT_TRUE(Vibration::HasVibrator());
    Vibration::Vibrate(120);
    Vibration::Vibrate({0, 50, 100, 50}, -1);
    Vibration::Cancel();
    std::vector<std::string> methods;
    for (const auto& call : engine::AndroidBridge::Calls()) methods.push_back(call.method);
    EXPECT_THAT(methods, testing::ElementsAre("get currentActivity", "getSystemService", "vibrate", "vibrate", "cancel"));
    EXPECT_EQ(engine::AndroidBridge::Calls()[0].target, "org.tuberunner.game.GameActivity") << "the game's own activity";
    EXPECT_EQ(std::get<std::string>(engine::AndroidBridge::Calls()[1].arguments.front()), "vibrator");
    EXPECT_EQ(std::get<std::int64_t>(engine::AndroidBridge::Calls()[2].arguments.front()), 120);
}

}  // namespace
