/*
 * Handles the start screen's buttons and, apart from them, a version check that runs in
 * coroutines. OnStart launches CheckVersion, which awaits FetchRemoteConfig; that routine leaves
 * its result in playStore_version_code, and CompareVersions then decides whether the update prompt
 * is shown. The menu can be destroyed during a wait, so both routines hold it through a Ref and
 * test that after each wait before they touch it.
 */
#include "ui/MenuPanel.h"

#include <chrono>
#include <memory>

#include "level/SimpleCoroutine.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/remote_config/RemoteConfig.h"
#include "platform/scene/TypeRegistry.h"
#include "run/GameManager.h"
#include "ui/SceneAccess.h"
#include "ui/SettingPanel.h"
#include "ui/SharedUIManager.h"
#include "ui/SkinSelectionPanel.h"
#include "ui/VersionNumber.h"

using engine::Log;

namespace Game {

ENGINE_REGISTER_COMPONENT(MenuPanel, "MenuPanel");

namespace {

// Does nothing in a scene without a UI manager or settings panel, whereas RequireUIManager throws
// when the manager is missing.
void HideSettingsIfShowing() {
    UIManager* manager = UIManager::Instance();
    ::SettingPanel* settings = manager ? manager->SettingPanel() : nullptr;
    if (settings && settings->Showing()) settings->Hide(true, nullptr);
}

}  // namespace

void MenuPanel::OnEnable() {
    ShowHidable::OnEnable();
    // Read again on each enable, so a best score stored since the last one appears; prefix "BEST "
    // and 42 give "BEST 42".
    _bestScoreTxt->SetText(fmt::format("{0}{1}", _bestScorePrefix, MyGame::GameManager::BEST_SCORE()));
}

// A second tap during the hide animation would start a second run (and count a second
// game): the run starts with the first tap only.
void MenuPanel::OnClickPlay() {
    if (CurrentShowState() == ShowState::HideAnimation) return;
    Hide(true, nullptr);
    HideSettingsIfShowing();
    RequireLevelManager().StartTheGame();
}

void MenuPanel::OnClickSkin() {
    HideSettingsIfShowing();
    ::SkinSelectionPanel* shop = RequireUIManager().SkinsSelectionPanel();
    if (!shop) throw engine::MissingReferenceError("The UI manager has no skin shop (_skinsSelectionPanel).");
    if (!shop->Showing()) shop->Show(true, nullptr);  // a second tap finds it up already
}

void MenuPanel::OnClickExit() { engine::Application::Quit(); }

// ---- Version check

void MenuPanel::OnStart() {
    SimpleCoroutine::Create(nullptr, true).Coroutine(CheckVersion(engine::Ref<MenuPanel>(this)), nullptr);
}

engine::Routine MenuPanel::CheckVersion(engine::Ref<MenuPanel> menu) {
    // Comes back after a failed fetch as well; the version is then still empty and the check ends
    // at the test below.
    co_await FetchRemoteConfig(menu);
    if (!menu) co_return;
    const std::string store = menu->playStore_version_code;
    if (store.empty()) {
        Log::Info("version is null");
        co_return;
    }
    const std::string& installed = engine::Application::Version();
    Log::Info("______inside if_______________________   {0}    ____  {1}", installed, store);
    // A malformed version text ends up as a log line here instead of an exception leaving the
    // routine.
    try {
        CompareVersions(installed, store);
    } catch (const engine::FormatError& error) {
        Log::Error("Version check: {0}", error.what());
    }
}

void MenuPanel::CompareVersions(const std::string& installed, const std::string& store) {
    const VersionNumber installedNumber = VersionNumber::Read(installed);
    const VersionNumber storeNumber = VersionNumber::Read(store);
    // Equal versions return here too. With 1.9 installed and 1.10 in the store, 9 < 10 makes the
    // installed one older, so the prompt is due.
    if (!(installedNumber < storeNumber)) return;
    UpdatePanel* prompt = SharedUIManager::UpdatePanel();
    if (prompt && !prompt->Showing()) prompt->Show(true, nullptr);
    Log::Info("_____________________________   {0}    ____  {1}", installedNumber.Text(), storeNumber.Text());
}

// Runs up to three requests in turn: dependency check, fetch, activation. If the check or the
// fetch fails, the later requests are not started and playStore_version_code keeps its value, but
// the closing log line is still written.
engine::Routine MenuPanel::FetchRemoteConfig(engine::Ref<MenuPanel> menu) {
    Log::Info("Remote config: fetch routine started");
    engine::RemoteConfig& config = engine::RemoteConfig::DefaultInstance();
    std::shared_ptr<engine::AsyncRequest> check = config.CheckAndFixDependenciesAsync();
    // The lambda holds its own shared_ptr, so the request stays alive for as long as the wait
    // polls it.
    engine::WaitUntil checked([check] { return check->IsCompleted(); });
    co_await checked;
    if (!menu) co_return;
    if (check->Status() != engine::DependencyStatus::Available) {
        Log::Info("Remote config: the client's dependencies are not available");
    } else {
        std::shared_ptr<engine::AsyncRequest> fetch = config.FetchAsync(std::chrono::seconds(0));
        engine::WaitUntil fetched([fetch] { return fetch->IsCompleted(); });
        co_await fetched;
        if (!menu) co_return;
        if (fetch->IsFaulted()) {
            Log::Info("Remote config: fetching failed");
        } else {
            // This client makes fetched values readable only once the activation has
            // completed (a frame later), so the check waits for it before it reads.
            std::shared_ptr<engine::AsyncRequest> activate = config.ActivateAsync();
            engine::WaitUntil activated([activate] { return activate->IsCompleted(); });
            co_await activated;
            if (!menu) co_return;
            menu->playStore_version_code = config.GetValue("playStore_version");
            Log::Info("Remote config: playStore_version read");
        }
    }
    Log::Info("playStore_version_code --------------->{0}", menu->playStore_version_code);
}

}  // namespace Game
