#pragma once
// GameLoader: the first scene's loader: before its first frame it opens "Main" behind the
// loading screen.

#include <string>
#include <utility>

#include "platform/scene/Behaviour.h"
#include "run/GameManager.h"

class GameLoader : public engine::Behaviour {
public:
    // The scene that the loader opens: "Main", unless the program was asked to start in
    // another scene of the build (the loader's singletons are then made all the same).
    static const std::string& SceneToOpen() { return SceneName(); }
    static void SetSceneToOpen(std::string name) { SceneName() = std::move(name); }

protected:
    void OnStart() override { MyGame::GameManager::LoadScene(SceneToOpen(), true, 1.0f); }

private:
    static std::string& SceneName() {
        static std::string name = "Main";
        return name;
    }
};
