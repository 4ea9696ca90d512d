// Audio sources on the silent backend: when a clip plays, for how long, and what stops
// it. The silent backend keeps the same clocks as a device, so every timing here holds
// for the window program too.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/time/Time.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/Probe.h"
#include "tests/support/TempFolder.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::SceneObject;

namespace {

// A clip of an exact length; the silent backend never decodes it.
std::unique_ptr<AudioClip> ClipOf(float seconds) {
    return std::make_unique<AudioClip>(AudioClip::Format::Wav, std::vector<std::uint8_t>{}, seconds, 22050, 1);
}

class AudioSourceTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        clip = ClipOf(0.5f);
        object = &SceneObject::Create("Speaker");
        source = &object->AddComponent<AudioSource>();
        source->SetClip(clip.get());
    }
    static const engine::AudioBackend& Audio() { return engine::AudioModule::Current()->Backend(); }

    std::unique_ptr<AudioClip> clip;
    SceneObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthInRealFrameTime) {
    EXPECT_TRUE(Audio().Silent());
    struct Case {
        double frameTime;
        int framesPlaying;  // frames after Play in which the source still plays
    };
    for (Case c : {Case{0.1, 4}, Case{1.0 / 60.0, 29}, Case{0.3, 1}, Case{0.5, 0}}) {
        SCOPED_TRACE(c.frameTime);
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_FLOAT_EQ(source->Time(), 0.0f);
        for (int frame = 1; frame <= c.framesPlaying; ++frame) {
            Step(c.frameTime);
            ASSERT_TRUE(source->IsPlaying()) << "frame " << frame;
            EXPECT_NEAR(source->Time(), frame * c.frameTime, 1e-6);
        }
        Step(c.frameTime);
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_FLOAT_EQ(source->Time(), 0.0f);
        EXPECT_TRUE(Audio().Voices().empty());
    }
}

TEST_F(AudioSourceTest, AClipStartedInAFrameHasEndedWhenADestroyAfterItsLengthComes) {
    // The one-shot pattern: play, and destroy the object after the clip's length of game
    // time. The clock counts from the frame of the play, as the destroy does, so the clip
    // has ended on the frame the object goes and is never cut short.
    auto& starter = object->AddComponent<testing_support::Probe>();
    starter.actions["OnUpdate"] = [this](testing_support::Probe& self) {
        self.actions.erase("OnUpdate");
        source->Play();
        engine::Destroy(*object, clip->Length());
    };
    engine::Ref<SceneObject> speaker(object);
    for (int frame = 1; frame <= 29; ++frame) {
        Step(1.0 / 60.0);
        ASSERT_TRUE(source->IsPlaying()) << "frame " << frame;
    }
    Step(1.0 / 60.0);
    ASSERT_TRUE(speaker);
    EXPECT_FALSE(source->IsPlaying());  // 30 frames of 1/60 s: the clip has ended...
    Step(1.0 / 60.0);
    EXPECT_FALSE(speaker);  // ...and its object goes at the end of the next frame
}

TEST_F(AudioSourceTest, PlayRestartsAndStopEnds) {
    source->Play();
    StepFrames(3, 0.1);
    EXPECT_NEAR(source->Time(), 0.3, 1e-6);
    source->Play();  // from the beginning again
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    EXPECT_EQ(Audio().Voices().size(), 1u);
    StepFrames(4, 0.1);
    EXPECT_TRUE(source->IsPlaying());  // 0.4 s into the restarted clip

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);
    EXPECT_TRUE(Audio().Voices().empty());
    source->Stop();  // stopping a stopped source is harmless

    // Setting the same clip again and playing (as the game does after a one-shot) plays
    // once from the start; another clip stops what was playing.
    source->Play();
    Step(0.1);
    source->SetClip(clip.get());
    EXPECT_TRUE(source->IsPlaying());
    auto other = ClipOf(2.0f);
    source->SetClip(other.get());
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAroundUntilStopped) {
    source->SetLoop(true);
    source->Play();
    StepFrames(12, 0.1);  // 1.2 s of a 0.5 s clip
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.2, 1e-5);

    // Looping switched off while playing: the current pass plays to its end.
    source->SetLoop(false);
    StepFrames(2, 0.1);
    EXPECT_TRUE(source->IsPlaying());
    Step(0.1);
    EXPECT_FALSE(source->IsPlaying());

    // And switched on while a clip plays once: it goes on past its end.
    source->Play();
    source->SetLoop(true);
    StepFrames(8, 0.1);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_TRUE(Audio().Voices().empty());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndTimeScaleDoesNotTouchAudio) {
    source->Play();
    StepFrames(2, 0.1);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.2, 1e-6);
    StepFrames(10, 0.1);
    EXPECT_NEAR(source->Time(), 0.2, 1e-6);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());

    // The game pauses by time scale 0; sounds run their course in real time.
    engine::Time::SetTimeScale(0.0f);
    StepFrames(2, 0.1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.4, 1e-6);
    Step(0.1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, AnApplicationPauseHoldsEverySound) {
    source->Play();
    Step(0.1);
    Script().Pause(true);
    StepFrames(10, 0.1);
    EXPECT_TRUE(Audio().ApplicationPaused());
    EXPECT_TRUE(source->IsPlaying());  // held, not paused by the game
    EXPECT_NEAR(source->Time(), 0.1, 1e-6);

    // A sound started while the application is paused waits too.
    auto& other = SceneObject::Create("Other").AddComponent<AudioSource>();
    other.SetClip(clip.get());
    other.Play();
    Step(0.1);
    EXPECT_FLOAT_EQ(other.Time(), 0.0f);

    Script().Pause(false);
    StepFrames(3, 0.1);
    EXPECT_FALSE(Audio().ApplicationPaused());
    EXPECT_NEAR(source->Time(), 0.4, 1e-6);
    EXPECT_NEAR(other.Time(), 0.3, 1e-6);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesAPlayingVoice) {
    source->SetVolume(0.35f);
    source->Play();
    ASSERT_EQ(Audio().Voices().size(), 1u);
    EXPECT_FLOAT_EQ(Audio().Voices()[0].volume, 0.35f);
    source->SetVolume(1.5f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(Audio().Voices()[0].volume, 1.0f);
    source->SetVolume(-2.0f);
    EXPECT_FLOAT_EQ(Audio().Voices()[0].volume, 0.0f);
}

TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingStops) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& parent, SceneObject& object, AudioSource& source)> act;
    };
    const Case cases[] = {
        {"disable the source", [](SceneObject&, SceneObject&, AudioSource& s) { s.SetEnabled(false); }},
        {"deactivate its object", [](SceneObject&, SceneObject& o, AudioSource&) { o.SetActive(false); }},
        {"deactivate a parent", [](SceneObject& p, SceneObject&, AudioSource&) { p.SetActive(false); }},
        {"destroy the source", [](SceneObject&, SceneObject&, AudioSource& s) { engine::Destroy(s); }},
        {"destroy its object", [](SceneObject&, SceneObject& o, AudioSource&) { engine::Destroy(o); }},
        {"destroy it at once", [](SceneObject&, SceneObject& o, AudioSource&) { engine::DestroyImmediate(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& parent = SceneObject::Create("Parent");
        auto& child = SceneObject::Create("Child", &parent.GetTransform());
        auto& playing = child.AddComponent<AudioSource>();
        playing.SetClip(clip.get());
        playing.SetLoop(true);
        playing.Play();
        engine::Ref<AudioSource> kept(playing);
        c.act(parent, child, playing);
        Step(0.1);
        EXPECT_TRUE(Audio().Voices().empty());
        if (kept) {
            EXPECT_FALSE(playing.IsPlaying());
            // Becoming active and enabled again does not bring the sound back.
            playing.SetEnabled(true);
            child.SetActive(true);
            parent.SetActive(true);
            Step(0.1);
            EXPECT_FALSE(playing.IsPlaying());
        }
        engine::DestroyImmediate(parent);  // every case leaves the parent
    }
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysOnTheFirstActivationOnly) {
    struct Case {
        bool playOnAwake;
        bool hasClip;
        bool plays;
    };
    for (Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "playOnAwake " << c.playOnAwake << ", clip " << c.hasClip);
        auto& speaker = SceneObject::Create("Awake");
        speaker.SetActive(false);
        auto& awake = speaker.AddComponent<AudioSource>();
        awake.SetPlayOnAwake(c.playOnAwake);
        if (c.hasClip) awake.SetClip(clip.get());
        EXPECT_FALSE(awake.IsPlaying());
        speaker.SetActive(true);
        EXPECT_EQ(awake.IsPlaying(), c.plays);
        engine::DestroyImmediate(speaker);
    }

    // Added to an active object, the source wakes before it has a clip: nothing plays.
    EXPECT_FALSE(source->IsPlaying());
}

// Plays the audio source of its object when it is created: the player plays its own
// sound on creation, and its source may come after it on the object.
class PlaysOnCreate : public engine::Behaviour {
protected:
    void OnCreate() override { GetComponent<AudioSource>()->Play(); }
};

TEST_F(AudioSourceTest, AnotherComponentMayPlayTheSourceBeforeItsOwnActivationReachesIt) {
    auto& player = SceneObject::Create("Player");
    player.SetActive(false);
    player.AddComponent<PlaysOnCreate>();
    auto& own = player.AddComponent<AudioSource>();
    own.SetPlayOnAwake(false);
    own.SetClip(clip.get());
    player.SetActive(true);
    EXPECT_TRUE(own.IsPlaying());
    EXPECT_FALSE(Logged("Play is ignored"));
}

TEST_F(AudioSourceTest, PlayIsRefusedOnADisabledSourceOrWithoutAClip) {
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Logged("The audio source on 'Speaker' is disabled or its object is inactive; Play is ignored",
                       engine::LogLevel::Warning));

    source->SetEnabled(true);
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Logged("The audio source on 'Speaker' has no clip to play", engine::LogLevel::Warning));
}

TEST_F(AudioSourceTest, ASourceFromASceneFilePlaysItsClipOnLoad) {
    engine::Resources::SetContentFolder(std::filesystem::path(TEST_FIXTURES_DIR) / "content");
    testing_support::TempFolder folder;
    auto file = folder.Write("Music.json", R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "clip": {"asset": "assets/Beep"}, "volume": 0.6, "loop": true}]}]})");
    engine::BuildSceneFile(file, engine::Scenes::Active(), folder.Path());
    auto* music = SceneObject::Find("Music")->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Loop());
    EXPECT_FLOAT_EQ(music->Volume(), 0.6f);
    ASSERT_NE(music->Clip(), nullptr);
    EXPECT_FLOAT_EQ(music->Clip()->Length(), 0.5f);

    // A clip that is unloaded under a playing source ends its sound.
    engine::Resources::UnloadAll();
    Step(0.1);
    EXPECT_FALSE(music->IsPlaying());
    engine::Resources::SetContentFolder(TEST_CONTENT_DIR);
}

}  // namespace
