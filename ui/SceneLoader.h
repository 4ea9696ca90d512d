#pragma once
// SceneLoader: before its first frame, opens the scene it names behind the loading screen.

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "run/GameManager.h"

class SceneLoader : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<SceneLoader>& f) { f.Add("_sceneName", &SceneLoader::_sceneName); }

protected:
    void OnStart() override { MyGame::GameManager::LoadScene(_sceneName, true, 1.0f); }

private:
    std::string _sceneName;
};
