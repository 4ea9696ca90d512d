#include "ui/BackKeyHandler.h"

#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "run/LevelManager.h"
#include "run/Player.h"
#include "ui/RatingPopUp.h"
#include "ui/SharedUIManager.h"
#include "ui/UpdatePanel.h"

namespace Game {

ENGINE_REGISTER_COMPONENT(BackKeyHandler, "BackKeyHandler");

namespace {

// Closes a panel that is up and settled; true when the panel is up at all (a panel in
// the middle of an animation takes the press without closing).
template <class Panel>
bool CloseIfUp(Panel* panel) {
    if (!panel || !panel->Showing()) return false;
    if (panel->CurrentShowState() == Panel::ShowState::Show) panel->Exit();
    return true;
}

}  // namespace

void BackKeyHandler::OnUpdate() {
    if (engine::Input::KeyDown(engine::Key::Escape)) Back();
    // The pause key (a controller's Start) pauses and resumes a run, and nothing else.
    if (engine::Input::KeyDown(engine::Key::Pause) && _pauseButton && _pauseButton->Owner().ActiveInHierarchy())
        _pauseButton->OnPointerClick();
}

void BackKeyHandler::OnApplicationPause(bool paused) {
    if (paused && RunOnScreen() && _pauseButton->Running()) _pauseButton->OnPointerClick();
}

void BackKeyHandler::Back() {
    if (ClosePopUp()) return;
    if (_pauseButton && _pauseButton->Owner().ActiveInHierarchy()) {
        _pauseButton->OnPointerClick();
        return;
    }
    // The menu is up from the scene's start without a show, so it may read Hide while it
    // is up; only a menu on its way out is left alone.
    if (_menuPanel && _menuPanel->Showing() && _menuPanel->CurrentShowState() != ShowState::HideAnimation && _quitPopUp)
        _quitPopUp->Open();
}

bool BackKeyHandler::ClosePopUp() {
    if (CloseIfUp(SharedUIManager::UpdatePanel())) return true;
    if (CloseIfUp(SharedUIManager::RatingPopUp())) return true;
    for (const auto& popUp : _popUps)
        if (CloseIfUp(popUp.Get())) return true;
    return false;
}

bool BackKeyHandler::RunOnScreen() const {
    LevelManager* manager = LevelManager::Instance();
    Player* player = manager ? manager->Player() : nullptr;
    return player && player->Active && _pauseButton && _pauseButton->Owner().ActiveInHierarchy();
}

}  // namespace Game
