#pragma once
// The main scene as the tests play it: the run of tests/run/RunFixture.h with the game's
// screens over it, built from one scene file, so that the panels are wired by their
// designer-set fields and their buttons call them by method name as in the real scene.
//
//   Menu (shown at start)      PlayButton, SkinButton, ExitButton, SettingsButton, BestScore
//   GamePlay                   Score, RestartButton, MainMenuButton, PauseButton, BackButton
//   GameOver                   Score, Best, ContinueBar, ContinueButton, GameOverRestart (hidden)
//   ContinueWait               Count
//   Settings                   SettingsToggle; SettingsExtra follows it (a dependent object)
//   Shop                       Content (a grid of 4 columns), PrivacyButton, Coins
//   NotEnoughCoins             OkButton
//   SharedUI (kept across scenes): RatingPopUp, UpdatePanel
//   Templates (inactive)       Feedback ("+1"), Tile (a shop tile)
//
// Animated screens give every panel an animator whose "Show" and "Hide" last 0.3 s;
// otherwise panels show and hide at once. The scene is the build's "Main", so restart
// and main menu reload it.

#include <memory>
#include <regex>
#include <string>
#include <string_view>

#include "platform/ads/AdsModule.h"
#include "platform/ads/MediationSdk.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "tests/run/RunFixture.h"
#include "tests/support/TestScenes.h"
#include "ui/UIManager.h"

namespace ui_tests {

// An ad SDK whose rewarded video and interstitial are ready when the test says so, and
// that counts what it was asked to show.
class StubAdSdk final : public engine::ads::MediationSdk {
public:
    bool videoAvailable = true;
    bool interstitialReady = true;
    int videosShown = 0;
    int interstitialsShown = 0;

    void ValidateIntegration() override {}
    std::string PluginVersion() const override { return "stub"; }
    void Initialize(const std::string&) override {}
    void LoadBanner(engine::ads::BannerSize, engine::ads::BannerPosition) override {}
    void DisplayBanner() override {}
    void HideBanner() override {}
    void LoadInterstitial() override {}
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial() override { ++interstitialsShown; }
    bool IsRewardedVideoAvailable() const override { return videoAvailable; }
    void ShowRewardedVideo() override { ++videosShown; }
    void SetApplicationPaused(bool) override {}
};

inline const char* MainScreenObjects() {
    return R"json(
    {"id": 100, "name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"id": 101, "name": "Ads", "components": [{"type": "MyAdsController"}]},
    {"id": 102, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"}],
     "children": [
      {"id": 110, "name": "Menu", "components": [@RECT@, @ANIMATOR 111@
          {"type": "MenuPanel", "id": 112, @ANIM 111@ "_bestScoreTxt": {"ref": 114}, "_bestScorePrefix": "BEST "}],
       "children": [
          {"id": 113, "name": "BestScore", "components": [@AT 0 600@, {"type": "Text", "id": 114}]},
          {"id": 115, "name": "PlayButton", "components": [@AT 0 0@, {"type": "Image"},
              {"type": "Button", "onClick": [{"target": {"ref": 112}, "method": "OnClickPlay"}]}]},
          {"id": 116, "name": "SkinButton", "components": [@AT 0 -200@, {"type": "Image"},
              {"type": "Button", "onClick": [{"target": {"ref": 112}, "method": "OnClickSkin"}]}]},
          {"id": 117, "name": "ExitButton", "components": [@AT 0 -400@, {"type": "Image"},
              {"type": "Button", "onClick": [{"target": {"ref": 110}, "method": "OnClickExit"}]}]},
          {"id": 118, "name": "SettingsButton", "components": [@AT 0 200@, {"type": "Image"},
              {"type": "Button", "onClick": [{"target": {"ref": 172}, "method": "OnClickSettings"}]}]}]},
      {"id": 120, "name": "GamePlay", "active": false, "components": [@RECT@, @ANIMATOR 121@
          {"type": "GamePlayPanel", "id": 122, @ANIM 121@ "_scoreTxt": {"ref": 124}, "_scorePrefix": "Score: ",
           "_pointsFeedbackTemplate": {"ref": 203}}],
       "children": [
          {"id": 123, "name": "Score", "components": [@AT 0 800@, {"type": "Text", "id": 124}]},
          {"id": 125, "name": "RestartButton", "components": [@AT -300 650@, {"type": "Image"},
              {"type": "Button", "onClick": [{"target": {"ref": 122}, "method": "OnClickRestart"}]}]},
          {"id": 126, "name": "MainMenuButton", "components": [@AT 300 650@, {"type": "Image"},
              {"type": "Button", "onClick": [{"target": {"ref": 122}, "method": "OnClickMainMenu"}]}]},
          {"id": 127, "name": "PauseButton", "components": [@AT 0 450@, {"type": "Image", "id": 128}, {"type": "Button"},
              {"type": "PauseButton", "backButton": {"ref": 130}}]},
          {"id": 130, "name": "BackButton", "components": [@AT -300 450@, {"type": "Image"}]}]},
      {"id": 140, "name": "GameOver", "active": false, "components": [@RECT@, @ANIMATOR 141@
          {"type": "GameOverPanel", "id": 142, @ANIM 141@ "_continueProgressBar": {"ref": 149},
           "_restartBtn": {"ref": 152}, "_scoreTxt": {"ref": 144}, "_bestTxt": {"ref": 146}}],
       "children": [
          {"id": 143, "name": "GameOverScore", "components": [@AT 0 300@, {"type": "Text", "id": 144}]},
          {"id": 145, "name": "Best", "components": [@AT 0 200@, {"type": "Text", "id": 146}]},
          {"id": 147, "name": "ContinueBar", "components": [@AT 0 0@, {"type": "Image", "id": 148},
              {"type": "TimeOutProgressBar", "id": 149, "_progressImage": {"ref": 148}}]},
          {"id": 150, "name": "ContinueButton", "components": [@AT 0 -150@, {"type": "Image"},
              {"type": "Button", "onClick": [{"target": {"ref": 142}, "method": "OnClickContinue"}]}]},
          {"id": 151, "name": "GameOverRestart", "active": false, "components": [@AT 0 -300@, {"type": "Image"},
              {"type": "Button", "id": 152, "onClick": [{"target": {"ref": 142}, "method": "OnClickRestart"}]}]}]},
      {"id": 160, "name": "ContinueWait", "active": false, "components": [@RECT@, @ANIMATOR 161@
          {"type": "ContinueWaitPanel", "id": 162, @ANIM 161@ "_text": {"ref": 164}}],
       "children": [{"id": 163, "name": "Count", "components": [@AT 0 0@, {"type": "Text", "id": 164}]}]},
      {"id": 170, "name": "Settings", "active": false, "components": [@RECT@, @ANIMATOR 171@
          {"type": "SettingPanel", "id": 172, @ANIM 171@ "dependObjects": [{"ref": 174}]}],
       "children": [{"id": 173, "name": "SettingsToggle", "components": [@AT 400 -700@, {"type": "Image"},
              {"type": "Button", "onClick": [{"target": {"ref": 172}, "method": "OnClickSettings2"}]}]}]},
      {"id": 174, "name": "SettingsExtra", "active": false, "components": [@AT 400 -850@]},
      {"id": 180, "name": "Shop", "active": false, "components": [@RECT@, @ANIMATOR 181@
          {"type": "SkinSelectionPanel", "id": 182, @ANIM 181@ "_skinTileUITemplate": {"ref": 215},
           "_content": {"ref": 186}, "_skinType": 0}],
       "children": [
          {"id": 183, "name": "Content", "components": [
              {"type": "RectTransform", "id": 186, "sizeDelta": [1000, 900], "anchoredPosition": [0, 300]},
              {"type": "GridLayoutGroup", "constraint": 1, "constraintCount": 4, "cellSize": [200, 200],
               "padding": {"left": 10, "right": 10}, "spacing": [5, 7]}]},
          {"id": 184, "name": "PrivacyButton", "components": [@AT 0 -800@, {"type": "Image"},
              {"type": "Button", "onClick": [{"target": {"ref": 182}, "method": "OnClickPrivacy"}]}]},
          {"id": 185, "name": "Coins", "components": [@AT 0 -650@, {"type": "Text"}, {"type": "SystemCoinsText"}]}]},
      {"id": 190, "name": "NotEnoughCoins", "active": false, "components": [@RECT@, @ANIMATOR 191@
          {"type": "DontHaveEnoughCoinsPopUp", "id": 192, @ANIM 191@ "dependObjects": []}],
       "children": [{"id": 193, "name": "OkButton", "components": [@AT 300 -400@, {"type": "Image"},
              {"type": "Button", "onClick": [{"target": {"ref": 192}, "method": "OnClickOk"}]}]}]}]},
    {"id": 200, "name": "Templates", "active": false, "components": [@RECT@], "children": [
      {"id": 201, "name": "Feedback", "components": [@AT 0 0@, {"type": "Text", "id": 202},
          {"type": "PointsFeedback", "id": 203, "_text": {"ref": 202}}]},
      {"id": 210, "name": "Tile", "components": [@AT 0 0@, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": {"ref": 215}, "method": "OnClicked"}]},
          {"type": "SkinTileUI", "id": 215, "_selectedEffectGO": {"ref": 211}, "_lockedEffectGO": {"ref": 212},
           "_priceTxt": {"ref": 216}, "_img": {"ref": 217}}],
       "children": [
          {"id": 211, "name": "Selected", "active": false, "components": [@AT 0 0@]},
          {"id": 212, "name": "Locked", "components": [@AT 0 0@]},
          {"id": 213, "name": "Price", "components": [@AT 0 -60@, {"type": "Text", "id": 216, "raycastTarget": false}]},
          {"id": 214, "name": "Icon", "components": [@AT 0 0@, {"type": "Image", "id": 217, "raycastTarget": false}]}]}]},
    {"id": 230, "name": "UI", "components": [{"type": "UIManager", "_gameOverPanel": {"ref": 142}, "_menuPanel": {"ref": 112},
        "_gamePlayPanel": {"ref": 122}, "_dontHaveEnoughCoinsPopUp": {"ref": 192}, "_skinsSelectionPanel": {"ref": 182},
        "_continueWaitPanel": {"ref": 162}, "_settingsPanel": {"ref": 172}}]},
    {"id": 240, "name": "SharedUI", "components": [@RECT@, {"type": "Canvas", "sortingOrder": 10}, {"type": "CanvasScaler"},
        {"type": "SharedUIManager", "_ratingPopUp": {"ref": 244}, "_updatePanel": {"ref": 247}}],
     "children": [
      {"id": 242, "name": "RatingPopUp", "active": false, "components": [@RECT@, @ANIMATOR 243@
          {"type": "Tavrin.Store.RatingPopUp", "id": 244, @ANIM 243@ "dependObjects": []}]},
      {"id": 245, "name": "UpdatePanel", "active": false, "components": [@RECT@, @ANIMATOR 246@
          {"type": "UpdatePanel", "id": 247, @ANIM 246@ "dependObjects": []}]}]})json";
}

// The objects above with the placeholders filled: @RECT@ a rectangle over the whole
// parent, @AT x y@ a 300 x 120 rectangle at (x, y) from the parent's centre, and
// @ANIMATOR id@ / @ANIM id@ the animator and the panel's reference to it (nothing when
// the screen is not animated).
inline std::string MainScreenJson(bool animated) {
    std::string json = MainScreenObjects();
    json = std::regex_replace(json, std::regex("@RECT@"),
                              R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})");
    json = std::regex_replace(json, std::regex("@AT (-?[0-9]+) (-?[0-9]+)@"),
                              R"({"type": "RectTransform", "sizeDelta": [300, 120], "anchoredPosition": [$1, $2]})");
    json = std::regex_replace(json, std::regex("@ANIMATOR ([0-9]+)@"),
                              animated ? R"({"type": "Animator", "id": $1, "states": [{"name": "Show", "length": 0.3},)"
                                         R"( {"name": "Hide", "length": 0.3}]},)"
                                       : "");
    json = std::regex_replace(json, std::regex("@ANIM ([0-9]+)@"), animated ? R"("anim": {"ref": $1},)" : "");
    std::string run = run_tests::RunSceneJson();
    run.insert(run.rfind(']'), "," + json);
    return run;
}

class MainScreenTest : public run_tests::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        auto stub = std::make_unique<StubAdSdk>();
        sdk = stub.get();
        engine::InstallAds(GetEngine(), std::move(stub));
        auto source = std::make_shared<testing_support::TestScenes>();
        source->Add("Main", [this](engine::Scene& scene) {
            engine::BuildSceneFile(folder.Write("Main.json", MainScreenJson(animated)), scene, folder.Path());
        });
        engine::Scenes::SetSource(source);
    }

    // Loads "Main" now; its objects have been created when this returns.
    void LoadMain(bool animatedPanels = false) {
        animated = animatedPanels;
        engine::Scenes::LoadNow("Main");
        FindRun();
    }
    // After a reload: the new scene's run controller and player.
    void FindRun() {
        manager = Game::LevelManager::Instance();
        player = manager ? manager->Player() : nullptr;
    }

    // The first object of that name in the loaded scenes, active or not; fails the test
    // when there is none.
    static engine::SceneObject& Object(std::string_view name) {
        for (engine::Scene* scene : engine::Scenes::AllWithPersistent())
            for (engine::SceneObject* root : scene->Roots())
                for (engine::Transform* transform : root->GetComponentsInChildren<engine::Transform>(true))
                    if (transform->Owner().Name() == name && !transform->Owner().IsBeingDestroyed()) return transform->Owner();
        throw std::runtime_error("no object named " + std::string(name));
    }
    template <class T>
    static T& Find() {
        T* found = engine::SceneObject::FindObjectOfType<T>(true);
        if (!found) throw std::runtime_error("no component of the asked type");
        return *found;
    }
    static bool Active(std::string_view name) { return Object(name).ActiveInHierarchy(); }
    static Game::UIManager& Ui() { return *Game::UIManager::Instance(); }

    // Plays until the run's score is `score`, one obstacle group per frame. (The first
    // group lies behind the start: a run has 1 point after its first frame.)
    void ScoreTo(int score) {
        while (manager->Score() < score) {
            MovePlayerTo(manager->CurrentObstacleGroup()->GetTransform().Position().z + 1.0f);
            Step();
        }
    }

    bool animated = false;
    StubAdSdk* sdk = nullptr;
};

}  // namespace ui_tests
