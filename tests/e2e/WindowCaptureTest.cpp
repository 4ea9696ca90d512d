// The game's screens as a player sees them, drawn by OpenGL in a real window on SDL's
// offscreen driver (Mesa's software rasteriser): the loading screen, the menu, a run, the
// game-over screen with its continue bar, the continue countdown, the shop and the
// settings. Each capture is checked on its pixels: it is a picture (not blank), the
// banner strip is at the bottom, and the screen's main control is drawn where the scene
// puts it. With TUBE_RUNNER_CAPTURE_DIR set the captures are also kept there
// (scripts/screenshots uses that).

#include <gmock/gmock.h>

#include <set>

#include "platform/ads/TestAdViews.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/e2e/GameSession.h"

namespace e2e {
namespace {

using engine::ads::TestAdViews;
using State = Game::LevelManager::State;

struct Rgb {
    int r, g, b;
};

Rgb At(const engine::Texture& image, engine::Vector2 point) {
    engine::Color c = image.GetPixel(static_cast<int>(point.x), static_cast<int>(point.y));
    return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f), static_cast<int>(c.b * 255.0f + 0.5f)};
}

// How many different colours (at 4 bits a channel) a sample of the image holds.
std::size_t ColourCount(const engine::Texture& image) {
    std::set<int> colours;
    for (int y = 0; y < image.Height(); y += 7)
        for (int x = 0; x < image.Width(); x += 7) {
            Rgb c = At(image, {static_cast<float>(x), static_cast<float>(y)});
            colours.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    return colours.size();
}

class WindowCaptureTest : public GameTest {
protected:
    // A picture with a banner strip along the bottom edge.
    void ExpectAFinishedScreen(const engine::Texture& image) {
        EXPECT_GT(ColourCount(image), 60u) << "the screen is close to blank";
        engine::SceneObject* banner = Find(TestAdViews::BannerName);
        ASSERT_TRUE(banner && banner->ActiveInHierarchy()) << "no banner";
        engine::Vector2 centre = CentreOf(*banner);
        EXPECT_LT(centre.y, 0.1f * static_cast<float>(image.Height())) << "the banner is not at the bottom";
        engine::Color expected = banner->GetComponent<engine::Image>()->GetColor();
        Rgb drawn = At(image, {centre.x - 150.0f, centre.y});
        EXPECT_NEAR(drawn.r, expected.r * 255.0f, 3);
        EXPECT_NEAR(drawn.g, expected.g * 255.0f, 3);
        EXPECT_NEAR(drawn.b, expected.b * 255.0f, 3);
    }

    // A green button (play, continue) covers the rectangle of the object of that name.
    void ExpectGreenAt(const engine::Texture& image, std::string_view name) {
        engine::SceneObject* object = Find(name);
        ASSERT_TRUE(object && object->ActiveInHierarchy()) << name;
        engine::Rect rect = dynamic_cast<engine::RectTransform&>(object->GetTransform()).WorldRect();
        int green = 0, samples = 0;
        for (float y = rect.y + 4.0f; y < rect.y + rect.height - 4.0f; y += 4.0f)
            for (float x = rect.x + 4.0f; x < rect.x + rect.width - 4.0f; x += 4.0f, ++samples) {
                Rgb c = At(image, {x, y});
                if (c.g > c.r + 50 && c.g > c.b + 40) ++green;
            }
        EXPECT_GT(green, samples / 2) << name << " is not drawn green where the scene puts it";
    }

    // Many bright pixels (text, a sprite) inside the rectangle of the object of that name.
    void ExpectBrightIn(const engine::Texture& image, std::string_view name) {
        engine::SceneObject* object = Find(name);
        ASSERT_TRUE(object && object->ActiveInHierarchy()) << name;
        engine::Vector2 centre = CentreOf(*object);
        int bright = 0;
        for (int dy = -30; dy <= 30; dy += 2)
            for (int dx = -30; dx <= 30; dx += 2) {
                Rgb c = At(image, centre + engine::Vector2(dx, dy));
                if (c.r + c.g + c.b > 600) ++bright;
            }
        EXPECT_GT(bright, 20) << name << " shows nothing bright";
    }
};

TEST_F(WindowCaptureTest, EveryScreenOfAGameIsDrawnAsTheScenesLayThemOut) {
    StartGame(true, {540, 960}, false);
    if (!Running()) return;
    ASSERT_TRUE(RunUntil([] { return Shown("Loading"); }, 2.0));
    Step(15);
    auto loading = Capture("loading");
    EXPECT_GT(ColourCount(*loading), 20u);
    ExpectBrightIn(*loading, "LoadingTitle");

    ASSERT_TRUE(RunUntil(OnMenu, 10.0));
    ASSERT_TRUE(RunUntil([] { return Shown(TestAdViews::BannerName); }, 5.0));
    Step(30);
    auto menu = Capture("menu");
    ExpectAFinishedScreen(*menu);
    ExpectGreenAt(*menu, "PlayButton");
    ExpectBrightIn(*menu, "MenuTitle");

    Click("ShopButton");
    ASSERT_TRUE(RunUntil([] { return Settled("Shop"); }, 2.0));
    auto shop = Capture("shop");
    ExpectAFinishedScreen(*shop);
    ExpectBrightIn(*shop, "ShopTitle");
    Click("BackButton");
    ASSERT_TRUE(RunUntil([] { return !Shown("Shop"); }, 2.0));

    Click("SettingsButton");
    ASSERT_TRUE(RunUntil([] { return Settled("Settings"); }, 2.0));
    auto settings = Capture("settings");
    ExpectAFinishedScreen(*settings);
    ExpectBrightIn(*settings, "MusicButton");
    Click("CloseButton");
    ASSERT_TRUE(RunUntil([] { return !Shown("Settings"); }, 2.0));

    Click("PlayButton");
    StepSeconds(2.5);
    auto run = Capture("run");
    ExpectAFinishedScreen(*run);
    ExpectBrightIn(*run, "Score");
    if (Level().Player()->Owner().ActiveSelf()) {
        engine::Vector3 ball = engine::Camera::Main()->WorldToScreenPoint(Level().Player()->GetTransform().Position());
        Rgb c = At(*run, {ball.x, ball.y});
        EXPECT_GT(c.r + c.g + c.b, 150) << "the ball is not drawn where it rolls";
    }

    ASSERT_TRUE(RunUntil([&] { return Level().CurrentState() == State::GameOver; }, 120.0));
    ASSERT_TRUE(RunUntil([] { return Settled("GameOver"); }, 2.0));
    StepSeconds(1.1);
    auto gameOver = Capture("game-over");
    ExpectAFinishedScreen(*gameOver);
    ExpectGreenAt(*gameOver, "ContinueButton");
    ExpectBrightIn(*gameOver, "GameOverScore");

    Click("ContinueButton");
    ASSERT_TRUE(RunUntil([] { return Shown(TestAdViews::VideoCloseName); }, 10.0));
    Click(TestAdViews::VideoCloseName);
    Step(10);
    auto countdown = Capture("countdown");
    ExpectAFinishedScreen(*countdown);
    ExpectBrightIn(*countdown, "Countdown");
}

}  // namespace
}  // namespace e2e
