// The shared UI object, the loading and update panels, and the components that start
// scene switches.

#include "platform/app/Application.h"
#include "platform/app/BuildSettings.h"
#include "platform/scene/TypeRegistry.h"
#include "run/GameManager.h"
#include "ui/GameLoader.h"
#include "ui/HelpButton.h"
#include "ui/RatingPopUp.h"
#include "ui/SceneLoader.h"
#include "ui/SharedUIManager.h"

ENGINE_REGISTER_COMPONENT(SharedUIManager, "SharedUIManager");
ENGINE_REGISTER_COMPONENT(LoadingPanel, "LoadingPanel");
ENGINE_REGISTER_COMPONENT(UpdatePanel, "UpdatePanel");
ENGINE_REGISTER_COMPONENT(GameLoader, "GameLoader");
ENGINE_REGISTER_COMPONENT(SceneLoader, "SceneLoader");
ENGINE_REGISTER_COMPONENT(HelpButton, "HelpButton");

void SharedUIManager::OnInit() {
    Singleton::OnInit();
    // Stores the accessor itself, not a panel, so the instance is looked up at each call and a
    // shared object that is gone gives null, not a stale pointer.
    MyGame::GameManager::LoadingScreen = &SharedUIManager::LoadingPanel;
    // A host that has its own count (a test) keeps it.
    if (!Tavrin::Store::RatingPopUp::GameCountProvider)
        Tavrin::Store::RatingPopUp::GameCountProvider = [] { return MyGame::GameManager::TOTAL_GAME_COUNT(); };
}

// The return type stands before the class scope opens, so here the name still means the global
// type; inside the class the method of the same name hides it, hence the leading :: in the header.
LoadingPanel* SharedUIManager::LoadingPanel() {
    const auto& instance = Instance();
    return instance ? instance->_loadingPanel.Get() : nullptr;
}

Tavrin::Store::RatingPopUp* SharedUIManager::RatingPopUp() {
    const auto& instance = Instance();
    return instance ? instance->_ratingPopUp.Get() : nullptr;
}

UpdatePanel* SharedUIManager::UpdatePanel() {
    const auto& instance = Instance();
    return instance ? instance->_updatePanel.Get() : nullptr;
}

// Reads the address from the build settings at each click, and does not itself hide the prompt.
void UpdatePanel::OnClickUpdate() { engine::Application::OpenUrl(engine::BuildSettings::Current().updatePageUrl); }
