#pragma once
// GameLoader: the first scene's loader: before its first frame it opens "Main" behind the
// loading screen.

#include "platform/scene/Behaviour.h"
#include "run/GameManager.h"

class GameLoader : public engine::Behaviour {
protected:
    void OnStart() override { MyGame::GameManager::LoadScene("Main", true, 1.0f); }
};
