// The game played with keys alone, as with a controller (whose d-pad, stick and A press
// the same keys): the real program, headless, driven by a script of key presses and no
// pointer at all. It buys a skin in the shop, switches a setting off, moves the steering
// slider and plays a run.

#include <gmock/gmock.h>

#include "audio/AudioSettings.h"
#include "economy/ResourceManager.h"
#include "tests/e2e/GameSession.h"
#include "tests/e2e/Program.h"
#include "tests/support/TempFolder.h"
#include "values/ValueField.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;


// Presses and releases keys, one every five frames from `frame` on.
std::string Keys(int frame, std::initializer_list<const char*> names) {
    std::string lines;
    for (const char* name : names) {
        lines += std::to_string(frame) + " key " + name + " down\n";
        lines += std::to_string(frame + 1) + " key " + name + " up\n";
        frame += 5;
    }
    return lines;
}

class KeyNavigationTest : public GameTest {
protected:
    testing_support::TempFolder _output;
};

TEST_F(KeyNavigationTest, KeysAloneBuyASkinSwitchTheMusicOffSetTheSteeringAndPlayARun) {
    // A player who has 150 coins saved, and the menu as the program shows it.
    StartGame();
    ResourceManager::CoinsValue()->Set(150);
    StopGame();

    const std::string script =
        // The first key shows the focus on PLAY; down to SETTINGS, left to SKINS, press it.
        Keys(150, {"Tab", "Down", "Left", "Enter"}) +
        // In the shop the focus starts on its close button: down to the first skin, right
        // to the next (ember, 100 coins), buy it; then up to the close button and out.
        Keys(240, {"Down", "Right", "Enter"}) + Keys(320, {"Up", "Enter"}) +
        // Back on the menu the focus is on SKINS again: right to SETTINGS, press it. From the
        // close button at the card's top right, down to the vibration switch, left past the
        // sound switch to the music switch, press it. Down to the steering slider: right
        // three steps and back one (from the middle to 0.7), Enter, which leaves it as it
        // is, then back (Escape) to the menu.
        Keys(400, {"Right", "Enter"}) + Keys(470, {"Down", "Left", "Left", "Enter"}) +
        Keys(500, {"Down", "Right", "Right", "Right", "Left", "Enter", "Escape"}) +
        // The focus is on SETTINGS again: up to PLAY, press it, and steer for a while.
        Keys(560, {"Up", "Enter"}) + "620 key Right down\n700 key Right up\n";
    const fs::path file = _output.Write("keys.txt", script);
    fs::create_directories(_output.Path() / "run");
    ProgramResult result = Program::Run(
        {"--headless", "--data-dir", DataFolder().string(), "--script", file.string(), "--frames", "900"}, _output.Path() / "run");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Summary summary = Summary::Of(result);
    EXPECT_EQ(summary.Text("state"), "Playing") << result.out;
    EXPECT_EQ(summary.Int("games"), 1);
    // 150 less the price of 100, and what the short run picked up.
    EXPECT_GE(summary.Int("coins"), 50);
    EXPECT_LT(summary.Int("coins"), 150) << "the price was not paid";

    StartGame();
    EXPECT_FALSE(ResourceManager::IsSkinLocked("ember")) << "the skin was not bought";
    EXPECT_EQ(ResourceManager::GetSelectedSkin(SkinType::Player), "ember");
    EXPECT_EQ(ResourceManager::CoinsValue()->Get(), summary.Int("coins"));
    EXPECT_FALSE(Tavrin::Audio::AudioSettings::IsEnable(1)) << "the music is still on";
    EXPECT_TRUE(Tavrin::Audio::AudioSettings::IsEnable(0)) << "the sound effects were switched too";
    Tavrin::ObjectEssentials::Scriptable::ValueField<float> steering{"STEERING"};
    EXPECT_FLOAT_EQ(steering.Item()->Get(), 0.7f) << "the slider did not take three steps up and one down";
}

}  // namespace
}  // namespace e2e
