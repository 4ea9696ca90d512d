// The music and sound switches, one-shot clips and the switch buttons.

#include <gmock/gmock.h>

#include "audio/AudioSettings.h"
#include "audio/AudioUtils.h"
#include "audio/MusicButton.h"
#include "audio/SoundButton.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/GameContentTest.h"
#include "values/ValueField.h"

using engine::SceneObject;
using Tavrin::Audio::AudioSettings;
using Tavrin::ObjectEssentials::Scriptable::ValueField;
using testing::ElementsAre;

namespace {

// Checks the two stored switches and what hangs on them. AudioSettings maps a type number to a
// stored value and republishes each set of it through EnableStateChanged, whether the set came
// through AudioSettings or straight through the ValueField. The fixture writes every such event
// down as text, such as "1:off", so tests can compare the order and number of events. The last
// test leaves the switches aside and follows the lifetime of the objects that play single clips.
constexpr int SOUND_EFFECT = 0;
constexpr int MUSIC = 1;

class AudioSettingsTest : public testing_support::GameContentTest {
protected:
    // The listener is added after the base set-up, so anything published during that set-up is not
    // in changes.
    void SetUp() override {
        GameContentTest::SetUp();
        heard = AudioSettings::EnableStateChanged.Subscribe(
            [this](int type, bool enable) { changes.push_back(std::to_string(type) + (enable ? ":on" : ":off")); });
    }
    // Writes the stored value directly, going round AudioSettings, to show that a set made
    // elsewhere is noticed too.
    static void SetSwitch(const char* key, bool value) { ValueField<bool>(key).Item()->Set(value); }
    engine::Subscription heard;
    std::vector<std::string> changes;
};

TEST_F(AudioSettingsTest, TypesMapToTheirStoredSwitches) {
    EXPECT_TRUE(AudioSettings::IsEnable(MUSIC));  // a fresh player has music and sound on
    SetSwitch("MUSIC", false);
    EXPECT_FALSE(AudioSettings::IsEnable(MUSIC));
    EXPECT_TRUE(AudioSettings::IsEnable(SOUND_EFFECT));
    // An unknown type reads as off and logs a warning; it doesn't throw.
    EXPECT_FALSE(AudioSettings::IsEnable(2));
    EXPECT_TRUE(Logged("Audio Type:2 Not Found", engine::LogLevel::Warning));
    AudioSettings::SetEnable(2, true);  // an unknown type changes nothing
    // Counts only the entry for type 2, because setting MUSIC above may have left an entry of its
    // own.
    EXPECT_EQ(std::count(changes.begin(), changes.end(), "2:on"), 0);
}

TEST_F(AudioSettingsTest, EverySetOfAMappedSwitchIsRepublishedOnce) {
    // Music starts on, so the first toggle gives off and the second brings it back on.
    AudioSettings::ToggleEnable(MUSIC);
    AudioSettings::ToggleEnable(MUSIC);
    EXPECT_THAT(changes, ElementsAre("1:off", "1:on"));
    // With a second listener, the next set would be recorded as "0:on" twice.
    AudioSettings::Default()->InitIfNeeded();  // again: no second listener
    SetSwitch("SOUND_EFFECT", true);  // the same state again still counts, and so does anyone's set
    EXPECT_THAT(changes, ElementsAre("1:off", "1:on", "0:on"));
}

TEST_F(AudioSettingsTest, TheMusicButtonFlipsTheSwitchAndShowsItsSprite) {
    // Two sprites made here, handed to the button's field as a scene file would.
    engine::Sprite spriteOn(std::make_unique<engine::Texture>(1, 1), {0, 0, 1, 1}, {0.5f, 0.5f});
    engine::Sprite spriteOff(std::make_unique<engine::Texture>(1, 1), {0, 0, 1, 1}, {0.5f, 0.5f});
    // Stands in for asset loading: the path "on" gives the first sprite and any other path the
    // second. Both pointers are null until they are filled in below, which must happen before the
    // fields are read.
    struct Reader : engine::FieldReader {
        using FieldReader::FieldReader;
        engine::Sprite *on = nullptr, *off = nullptr;
        engine::Object* LoadAsset(const std::string& path, const std::type_info&) override { return path == "on" ? on : off; }
    } reader("test");
    reader.on = &spriteOn;
    reader.off = &spriteOff;

    AudioSettings::IsEnable(MUSIC);  // the settings are in use, so they republish
    auto& object = SceneObject::CreateWith<engine::RectTransform>("Music");
    // The object stays inactive until its components are added and its fields read, so the button
    // has both sprites by the time it is activated.
    object.SetActive(false);
    auto& image = object.AddComponent<engine::Image>();
    object.AddComponent<engine::Button>();
    auto& button = object.AddComponent<Tavrin::Audio::AddOns::MusicButton>();
    // Order matters in this array: the sprite for music on comes first, the one for off second.
    engine::FieldsOf<Tavrin::Audio::AddOns::MusicButton>().Read(
        engine::ParseJson(R"({"_musicEnableAndDisableSprites": [{"asset": "on"}, {"asset": "off"}]})", "test"), button, reader);
    object.SetActive(true);
    EXPECT_EQ(image.GetSprite(), &spriteOn);  // music is on

    // The click must reach the stored value, the sprite and the listeners, and publish just once.
    button.OnPointerClick();
    EXPECT_FALSE(ValueField<bool>("MUSIC").Item()->Get());
    EXPECT_EQ(image.GetSprite(), &spriteOff);
    EXPECT_THAT(changes, ElementsAre("1:off"));
    AudioSettings::SetEnable(MUSIC, true);  // set elsewhere: the button follows
    EXPECT_EQ(image.GetSprite(), &spriteOn);
}

TEST_F(AudioSettingsTest, AOneShotClipPlaysOnItsOwnObjectAndGoesWithItsLength) {
    auto* clip = engine::Resources::Load<engine::AudioClip>("sound/coin");
    ASSERT_NE(clip, nullptr);
    engine::AudioSource& kept = AudioUtils::PlayClipAtPoint(clip, {1, 2, 3}, false);
    // A Ref tests false once its object is destroyed, whereas the plain reference would dangle. It
    // is taken now, while the object surely exists.
    engine::Ref<SceneObject> keptObject = kept.Owner();
    EXPECT_EQ(kept.Name(), "Clip");
    EXPECT_EQ(kept.GetTransform().Position(), engine::Vector3(1, 2, 3));
    EXPECT_TRUE(kept.IsPlaying());
    engine::AudioSource& gone = AudioUtils::PlayClipAtPoint(clip, {0, 0, 0}, true);
    engine::Ref<SceneObject> goneObject = gone.Owner();
    // Runs a tenth of a second past the clip's end. By then the object made with true is gone,
    // while the one made with false remains but has stopped playing.
    StepSeconds(clip->Length() + 0.1, 0.02);
    EXPECT_FALSE(goneObject);
    EXPECT_TRUE(keptObject);
    EXPECT_FALSE(keptObject->GetComponent<engine::AudioSource>()->IsPlaying());
    EXPECT_FALSE(Logged("refused", engine::LogLevel::Warning));

    // Without a clip there is nothing to wait for: the object goes with the frame.
    engine::Ref<SceneObject> silent = AudioUtils::PlayClipAtPoint(nullptr, {0, 0, 0}, true).Owner();
    engine::Ref<SceneObject> silentKept = AudioUtils::PlayClipAtPoint(nullptr, {0, 0, 0}, false).Owner();
    Step();
    EXPECT_FALSE(silent);
    EXPECT_TRUE(silentKept);
}

}  // namespace
