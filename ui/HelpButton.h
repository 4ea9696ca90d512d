#pragma once
// HelpButton: opens the scene "Tutorial" behind the loading screen.

#include "platform/scene/Behaviour.h"
#include "platform/ui/PointerClickHandler.h"
#include "run/GameManager.h"

class HelpButton : public engine::Behaviour, public engine::PointerClickHandler {
public:
    void OnPointerClick() override { MyGame::GameManager::LoadScene("Tutorial", true, 1.0f); }
};
