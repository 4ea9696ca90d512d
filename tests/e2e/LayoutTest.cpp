// Every screen at the five shapes the game is played at (small and large phones held
// upright, a tall phone, and two landscape windows): its controls lie apart and on
// screen, none behind another, the menu's ball in the tube is not behind a control, and
// no text is smaller than 14 pixels high. The same again on phones with a notch, rounded
// corners and a home bar: no control lies in those unsafe edges. The layout is the UI's
// own, worked out headless, so the test reads the rectangles the clicks and the drawing
// use.

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/SafeArea.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/Player.h"
#include "tests/e2e/GameSession.h"

namespace e2e {
namespace {

constexpr float MinimumTextPixels = 14.0f;

struct Control {
    std::string name;
    engine::Rect rect;
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    const float slack = 1.0f;  // shared edges are apart
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

std::string Describe(const engine::Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + ")";
}

void Walk(engine::SceneObject& object, const std::function<void(engine::SceneObject&)>& visit) {
    if (!object.ActiveInHierarchy()) return;
    visit(object);
    for (engine::Transform* child : object.GetTransform().Children()) Walk(child->Owner(), visit);
}

void ForEachActive(const std::function<void(engine::SceneObject&)>& visit) {
    for (engine::Scene* scene : engine::Scenes::AllWithPersistent())
        for (engine::SceneObject* root : scene->Roots()) Walk(*root, visit);
}

// The buttons that a click at their centre reaches now: the controls of the screen on top.
std::vector<Control> ControlsOnTop() {
    std::vector<Control> controls;
    ForEachActive([&](engine::SceneObject& object) {
        auto* button = object.GetComponent<engine::Button>();
        if (!button || !button->IsInteractable()) return;
        const engine::Rect rect = engine::RectTransform::Of(object.GetTransform())->WorldRect();
        engine::Vector2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
        if (engine::EventSystem::ClickTargetAt(centre) == &object) controls.push_back({object.Name(), rect});
    });
    return controls;
}

class LayoutTest : public GameTest {
protected:
    // The checks of one screen as it stands.
    void ExpectALayoutThatHolds(const std::string& screen) {
        SCOPED_TRACE(screen);
        // The screen less its unsafe edges, if it has any.
        const engine::Rect safe = engine::SafeArea::Area();
        const std::vector<Control> controls = ControlsOnTop();
        EXPECT_FALSE(controls.empty()) << "no control on screen";
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const engine::Rect& r = controls[i].rect;
            EXPECT_TRUE(r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f && r.x + r.width <= safe.x + safe.width + 0.5f &&
                        r.y + r.height <= safe.y + safe.height + 0.5f)
                << controls[i].name << " " << Describe(r) << " leaves the safe area " << Describe(safe);
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(Overlap(r, controls[j].rect))
                    << controls[i].name << " " << Describe(r) << " and " << controls[j].name << " " << Describe(controls[j].rect);
        }
        ForEachActive([&](engine::SceneObject& object) {
            auto* text = object.GetComponent<engine::Text>();
            if (!text || !text->IsActiveAndEnabled() || text->GetText().empty()) return;
            const float pixels = static_cast<float>(text->FontSize()) * object.GetTransform().LossyScale().y;
            EXPECT_GE(pixels, MinimumTextPixels) << "'" << text->GetText() << "' on " << object.Name();
        });
    }

    // The ball that waits in the tube behind the menu is behind no control.
    void ExpectTheBallClearOfTheControls() {
        Game::Player* player = Level().Player();
        ASSERT_TRUE(player);
        engine::Camera* camera = engine::Camera::Main();
        const engine::Vector3 centre = player->GetTransform().Position();
        const float radius = player->GetComponent<engine::SphereCollider>()->WorldRadius();
        const engine::Vector3 at = camera->WorldToScreenPoint(centre);
        const engine::Vector3 edge = camera->WorldToScreenPoint(centre + camera->GetTransform().Right() * radius);
        const float r = glm::length(engine::Vector2(edge) - engine::Vector2(at));
        const engine::Rect ball{at.x - r, at.y - r, 2.0f * r, 2.0f * r};
        for (const Control& control : ControlsOnTop())
            EXPECT_FALSE(Overlap(ball, control.rect)) << "the ball " << Describe(ball) << " is behind " << control.name;
    }

    void TearDown() override {
        engine::SafeArea::SetSimulated(std::nullopt);
        GameTest::TearDown();
    }

    // Every screen from the menu through the shop, the settings, the quit pop-up, a run
    // and its pause to the game-over screen.
    void CheckEveryScreen(engine::Vector2Int size) {
        StartGame(false, size);
        Step(30);
        ExpectALayoutThatHolds("menu");
        ExpectTheBallClearOfTheControls();

        Click("ShopButton");
        ASSERT_TRUE(RunUntil([] { return Settled("Shop"); }, 2.0));
        ExpectALayoutThatHolds("shop");
        Click("BackButton");
        ASSERT_TRUE(RunUntil([] { return !Shown("Shop"); }, 2.0));

        Click("SettingsButton");
        ASSERT_TRUE(RunUntil([] { return Settled("Settings"); }, 2.0));
        ExpectALayoutThatHolds("settings");
        Click("CloseButton");
        ASSERT_TRUE(RunUntil([] { return !Shown("Settings"); }, 2.0));

        Click("QuitButton");
        ASSERT_TRUE(RunUntil([] { return Settled("QuitPopUp"); }, 2.0));
        ExpectALayoutThatHolds("quit pop-up");
        Click("NoButton");
        ASSERT_TRUE(RunUntil([] { return !Shown("QuitPopUp"); }, 2.0));

        Click("PlayButton");
        StepSeconds(1.5);
        ExpectALayoutThatHolds("run");
        Click("PauseButton");
        Step(30);
        ExpectALayoutThatHolds("paused");
        Click("ResumeButton");
        StepSeconds(0.5);

        ASSERT_TRUE(RunUntil([&] { return Level().CurrentState() == Game::LevelManager::State::GameOver; }, 200.0));
        ASSERT_TRUE(RunUntil([] { return Settled("GameOver"); }, 3.0));
        StepSeconds(1.2);
        ExpectALayoutThatHolds("game over");
        StopGame();
    }
};

TEST_F(LayoutTest, EveryScreenKeepsItsControlsApartAndItsTextsReadableAtEveryShape) {
    const engine::Vector2Int sizes[] = {{360, 640}, {540, 960}, {1080, 2340}, {1280, 720}, {1920, 1080}};
    for (engine::Vector2Int size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        CheckEveryScreen(size);
    }
}

TEST_F(LayoutTest, EveryScreenKeepsItsControlsOutOfANotchRoundedCornersAndAHomeBar) {
    struct Phone {
        const char* name;
        engine::Vector2Int size;
        engine::ScreenInsets insets;
    };
    // Insets as phones report them, in pixels: a notch or camera hole and the corners'
    // round above, the home bar below; held sideways, the notch on one side.
    const Phone phones[] = {
        {"tall phone, notch", {1080, 2340}, {132.0f, 0.0f, 63.0f, 0.0f}},
        {"phone with a camera hole", {720, 1600}, {80.0f, 0.0f, 48.0f, 0.0f}},
        {"phone held sideways", {1920, 1080}, {0.0f, 132.0f, 63.0f, 132.0f}},
    };
    for (const Phone& phone : phones) {
        SCOPED_TRACE(phone.name);
        engine::SafeArea::SetSimulated(phone.insets);
        CheckEveryScreen(phone.size);
    }
}

}  // namespace
}  // namespace e2e
