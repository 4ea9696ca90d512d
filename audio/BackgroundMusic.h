#pragma once
// Tavrin::Audio::BackgroundMusic: loops its music while the music switch is on and stops it
// when the switch goes off. A music kept on scene load is one object per id that goes from
// scene to scene while a loaded scene allows it, and removes itself in one that does not;
// its copies in newly loaded scenes destroy themselves (the first registered wins).

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"

namespace Tavrin::Audio {

class BackgroundMusic : public engine::Behaviour {
public:
    static constexpr const char* KEEP_SCENE_LOAD_PROPERTY = "_keepOnSceneLoad";
    static constexpr const char* ALLOWED_SCENES_PROPERTY = "_allowedScenes";

    static void DescribeFields(engine::FieldList<BackgroundMusic>& f) {
        f.Add(KEEP_SCENE_LOAD_PROPERTY, &BackgroundMusic::_keepOnSceneLoad);
        f.Add(ALLOWED_SCENES_PROPERTY, &BackgroundMusic::_allowedScenes);
        f.Add("_id", &BackgroundMusic::_id);
    }

    // The music switch.
    static bool IsMusicEnable();
    // The persistent music of an id, or null (for tests and diagnostics).
    static BackgroundMusic* Registered(const std::string& id);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdatePlayOrStop();
    void UpdateInstance();
    bool RemoveIfNotAllowedInScene();
    bool HasAllowedScene() const;
    void SceneManagerOnSceneLoaded(engine::Scene& scene, engine::LoadMode mode);
    void AudioManagerOnMusicStateChanged(int type, bool enable);

    static inline std::map<std::string, engine::Ref<BackgroundMusic>> _idVsMusics;
    bool _keepOnSceneLoad = false;
    std::vector<int> _allowedScenes;
    std::string _id;
    engine::Ref<engine::AudioSource> _audio;
    engine::Subscription _sceneLoaded, _musicChanged;
};

}  // namespace Tavrin::Audio
