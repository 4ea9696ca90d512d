// The SDL2_mixer backend on a real audio driver: SDL's disk driver, which writes the
// mixed output to a file, so the test hears what a player would.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/HeadlessBackend.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/TempFolder.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::MixerAudioBackend;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : _name(name) {
        if (const char* old = getenv(name)) _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment() {
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

class MixerAudioTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleOutput(false);
        engine::Log::ClearRecords();
        engine::Resources::SetContentFolder(std::filesystem::path(TEST_FIXTURES_DIR) / "content");
        _engine = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>());
        engine::InstallAudio(*_engine, false);
        mixer = dynamic_cast<MixerAudioBackend*>(&engine::AudioModule::Current()->Backend());
        if (mixer) mixer->WaitForDevice();
        if (!mixer || mixer->Driver() != "disk")
            GTEST_SKIP() << "SDL2_mixer cannot open SDL's disk audio driver here, so no output can be checked";
    }
    void TearDown() override {
        _engine.reset();
        engine::Resources::SetContentFolder(TEST_CONTENT_DIR);
    }

    AudioSource& SourceOf(const char* clipPath, bool loop = false) {
        auto& source = engine::SceneObject::Create(clipPath).AddComponent<AudioSource>();
        source.SetClip(engine::Resources::Load<AudioClip>(clipPath));
        source.SetLoop(loop);
        return source;
    }

    // The 16-bit samples written so far.
    std::vector<std::int16_t> Output() const {
        std::ifstream in(_outputFile, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::int16_t> samples(bytes.size() / 2);
        if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
    // Waits (in real time: the device plays in real time) until the output holds at least
    // `count` samples after `from` and returns those, or fewer when it does not get there.
    std::vector<std::int16_t> WaitForSamples(std::size_t from, std::size_t count) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<std::int16_t> samples = Output();
        while (samples.size() < from + count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            samples = Output();
        }
        if (samples.size() <= from) return {};
        return {samples.begin() + static_cast<std::ptrdiff_t>(from), samples.end()};
    }
    static int Peak(const std::vector<std::int16_t>& samples) {
        int peak = 0;
        for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }

    testing_support::TempFolder _folder;
    std::string _outputFile = (_folder / "output.raw").string();
    ScopedEnvironment _driver{"SDL_AUDIODRIVER", "disk"};
    ScopedEnvironment _file{"SDL_DISKAUDIOFILE", _outputFile};
    std::unique_ptr<engine::Engine> _engine;
    MixerAudioBackend* mixer = nullptr;
};

TEST_F(MixerAudioTest, APlayingClipReachesTheDeviceAndSilenceBeforeIt) {
    EXPECT_FALSE(mixer->Silent());
    // 44100 Hz stereo: 0.1 s of output before anything plays is silence.
    std::vector<std::int16_t> before = WaitForSamples(0, 8820);
    ASSERT_GE(before.size(), 8820u);
    EXPECT_EQ(Peak(before), 0);

    AudioSource& beep = SourceOf("assets/Beep");
    beep.Play();
    EXPECT_TRUE(mixer->OnDevice(1));
    std::vector<std::int16_t> during = WaitForSamples(Output().size(), 8820);
    EXPECT_GT(Peak(during), 1000);

    // OGG clips decode on the device too.
    AudioSource& tone = SourceOf("assets/Tone");
    tone.Play();
    EXPECT_TRUE(mixer->OnDevice(2));
    EXPECT_FALSE(engine::Log::Contains("cannot be decoded"));
}

TEST_F(MixerAudioTest, ABurstOfShortClipsNeverTakesTheChannelOfALoop) {
    AudioSource& music = SourceOf("assets/Tone", true);
    music.Play();
    std::vector<AudioSource*> coins;
    for (int i = 0; i < 2 * MixerAudioBackend::ChannelCount; ++i) {
        coins.push_back(&SourceOf("assets/Beep"));
        coins.back()->Play();
    }
    EXPECT_TRUE(mixer->OnDevice(1));
    // The newest clips took the channels of the oldest ones, which go on silently on
    // their clocks; the loop kept its own.
    const int shortChannels = MixerAudioBackend::ChannelCount - MixerAudioBackend::LoopChannelCount;
    EXPECT_TRUE(mixer->OnDevice(static_cast<engine::AudioVoiceId>(coins.size() + 1)));
    EXPECT_FALSE(mixer->OnDevice(2));
    EXPECT_TRUE(coins.front()->IsPlaying());
    int onDevice = 0;
    for (const auto& voice : mixer->Voices()) onDevice += mixer->OnDevice(voice.id) ? 1 : 0;
    EXPECT_EQ(onDevice, shortChannels + 1);
}

}  // namespace

namespace {

// A long clip (music) as a WAV file of `seconds` of a quiet 440 Hz tone, 44.1 kHz mono.
std::unique_ptr<AudioClip> LongClip(float seconds) {
    const int rate = 44100;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::uint8_t> bytes;
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto put16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto tag = [&](const char* name) { bytes.insert(bytes.end(), name, name + 4); };
    tag("RIFF"), put32(36 + samples * 2), tag("WAVE");
    tag("fmt "), put32(16), put16(1), put16(1), put32(rate), put32(rate * 2), put16(2), put16(16);
    tag("data"), put32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000.0 * std::sin(i * 2.0 * 3.14159265 * 440.0 / rate))));
    return std::make_unique<AudioClip>(AudioClip::Format::Wav, std::move(bytes), seconds, rate, 1);
}

TEST_F(MixerAudioTest, SoundsStartedBeforeTheirDeviceOrDecodeIsReadyStartOnItLate) {
    // A fresh backend: its device is still opening while the game starts its sounds.
    _engine.reset();
    _engine = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>());
    engine::InstallAudio(*_engine, false);
    mixer = dynamic_cast<MixerAudioBackend*>(&engine::AudioModule::Current()->Backend());
    ASSERT_NE(mixer, nullptr);
    AudioSource& music = SourceOf("assets/Tone", true);
    music.Play();
    AudioSource& beep = SourceOf("assets/Beep");
    beep.Play();
    mixer->WaitForDevice();
    _engine->RunFrame(0.01);
    EXPECT_TRUE(mixer->OnDevice(1)) << "the loop starts once the device is open";
    EXPECT_TRUE(mixer->OnDevice(2)) << "a short clip that began just before starts late";

    // A long clip is decoded off the frame thread and starts when it is ready.
    std::unique_ptr<AudioClip> song = LongClip(3.5f);
    ASSERT_GT(song->Bytes().size(), MixerAudioBackend::LargeClipBytes);
    auto& speaker = engine::SceneObject::Create("Song").AddComponent<AudioSource>();
    speaker.SetClip(song.get());
    speaker.Play();
    EXPECT_FALSE(mixer->OnDevice(3));
    EXPECT_TRUE(speaker.IsPlaying());
    mixer->WaitForDevice();
    EXPECT_TRUE(mixer->OnDevice(3));
    EXPECT_FALSE(engine::Log::Contains("cannot be decoded"));
}

}  // namespace

namespace {

TEST(MixerFallbackTest, WithoutASoundDeviceTheGameRunsSilentlyOnItsClocks) {
    engine::Log::SetConsoleOutput(false);
    engine::Log::ClearRecords();
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-device");
    engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
    auto& audio = engine::InstallAudio(engine, false);
    auto* mixer = dynamic_cast<MixerAudioBackend*>(&audio.Backend());
    ASSERT_NE(mixer, nullptr);
    mixer->WaitForDevice();
    EXPECT_EQ(mixer->Driver(), "");
    EXPECT_TRUE(mixer->Silent());
    EXPECT_TRUE(engine::Log::Contains("Audio: no sound device", engine::LogLevel::Warning));

    // The clocks run as on any backend.
    auto clip = std::make_unique<AudioClip>(AudioClip::Format::Wav, std::vector<std::uint8_t>{}, 0.2f, 22050, 1);
    auto& source = engine::SceneObject::Create("Speaker").AddComponent<AudioSource>();
    source.SetClip(clip.get());
    source.Play();
    engine.RunFrame(0.1);
    EXPECT_TRUE(source.IsPlaying());
    engine.RunFrame(0.1);
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
