/*
 * Puts the game together in two steps: the engine's modules with the test ad network, then the
 * scenes of the content folder. Both read the folder that Resources holds, so it must be set
 * before they are called. The name of a start scene is checked against the build list before a
 * scene is loaded, and an unknown name comes back as text for the user, not as an exception.
 */
#include "app/GameSetup.h"

#include <memory>

#include "platform/ads/AdsModule.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/audio/AudioModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/remote_config/RemoteConfig.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/storage/StorageModule.h"
#include "ui/GameLoader.h"

namespace app {

GameModules InstallGameModules(engine::Engine& engine, bool silent) {
    engine::UiModule& ui = engine::InstallUi(engine);
    engine::RenderModule& rendering = engine::InstallRendering(engine);
    engine::InstallRemoteConfig(engine);
    engine::InstallStorage(engine);
    engine::InstallPhysics(engine);
    engine::InstallAudio(engine, silent);
    // The shipped ad SDK is the local test ad network; a mistake in ads.json stops the
    // game here, before anything runs.
    auto& network = dynamic_cast<engine::ads::TestAdNetwork&>(engine::InstallAds(engine));
    network.SetSettings(engine::ads::TestAdSettings::ForContentFolder(engine::Resources::ContentFolder()));
    return {ui, rendering};
}

std::optional<std::string> CheckStartScene(const std::string& scene) {
    if (scene.empty()) return std::nullopt;
    engine::FileSceneSource source(engine::Resources::ContentFolder());
    if (source.BuildIndexOf(scene) >= 0) return std::nullopt;
    std::string known;
    for (int i = 0; i < source.SceneCountInBuild(); ++i) known += (i ? ", " : "") + source.NameAt(i);
    return "there is no scene \"" + scene + "\" in the build (its scenes: " + known + ")";
}

std::optional<std::string> LoadFirstScene(const std::string& startScene) {
    if (auto problem = CheckStartScene(startScene)) return problem;
    auto source = std::make_shared<engine::FileSceneSource>(engine::Resources::ContentFolder());
    // Scene 0 is loaded in either case; a later scene is only handed to GameLoader, and that
    // happens before LoadNow below starts the first one.
    if (!startScene.empty() && source->BuildIndexOf(startScene) > 0) GameLoader::SetSceneToOpen(startScene);
    engine::Scenes::SetSource(source);
    engine::Resources::LoadDataAssets();
    engine::Scenes::LoadNow(source->NameAt(0));
    return std::nullopt;
}

// Walks the hierarchy with inactive children included. The first active match ends the search,
// even if a hidden one came earlier; objects already being destroyed are passed over, and null
// means that no object was found.
engine::SceneObject* FindByName(std::string_view name) {
    engine::SceneObject* inactive = nullptr;
    for (engine::Scene* scene : engine::Scenes::AllWithPersistent())
        for (engine::SceneObject* root : scene->Roots())
            for (engine::Transform* transform : root->GetComponentsInChildren<engine::Transform>(true)) {
                engine::SceneObject& object = transform->Owner();
                if (object.Name() != name || object.IsBeingDestroyed()) continue;
                if (object.ActiveInHierarchy()) return &object;
                if (!inactive) inactive = &object;
            }
    return inactive;
}

}  // namespace app
