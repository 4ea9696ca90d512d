#pragma once
// The main scene's coordinators as the panels reach them. A panel used in a scene that
// lacks one gets a MissingReferenceError (logged by the frame loop with the button or
// hook that asked) instead of touching nothing.

#include "platform/core/Errors.h"
#include "run/LevelManager.h"
#include "ui/UIManager.h"

namespace Game {

inline LevelManager& RequireLevelManager() {
    if (LevelManager* level = LevelManager::Instance()) return *level;
    throw engine::MissingReferenceError("The scene has no run controller (LevelManager).");
}

inline UIManager& RequireUIManager() {
    if (UIManager* manager = UIManager::Instance()) return *manager;
    throw engine::MissingReferenceError("The scene has no UI manager (UIManager).");
}

}  // namespace Game
