#include "audio/BackgroundMusic.h"

#include <algorithm>

#include "audio/AudioSettings.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

namespace Tavrin::Audio {

ENGINE_REGISTER_COMPONENT(BackgroundMusic, "Tavrin.Audio.BackgroundMusic");

bool BackgroundMusic::IsMusicEnable() { return AudioSettings::IsEnable(static_cast<int>(AudioType::Music)); }

BackgroundMusic* BackgroundMusic::Registered(const std::string& id) {
    auto found = _idVsMusics.find(id);
    return found == _idVsMusics.end() ? nullptr : found->second.Get();
}

void BackgroundMusic::OnCreate() {
    _audio = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
    if (_audio) _audio->SetLoop(true);
    UpdatePlayOrStop();
    UpdateInstance();
}

void BackgroundMusic::OnEnable() {
    _sceneLoaded = engine::Scenes::SceneLoaded().Subscribe(
        [this](engine::Scene& scene, engine::LoadMode mode) { SceneManagerOnSceneLoaded(scene, mode); });
    _musicChanged = AudioSettings::EnableStateChanged.Subscribe(
        [this](int type, bool enable) { AudioManagerOnMusicStateChanged(type, enable); });
}

void BackgroundMusic::OnDisable() {
    _sceneLoaded.Reset();
    _musicChanged.Reset();
}

// Stop and play, never pause: a music switched on again starts from its beginning.
void BackgroundMusic::UpdatePlayOrStop() {
    if (!_audio) return;
    const bool playing = _audio->IsPlaying();
    if (playing && !IsMusicEnable()) _audio->Stop();
    else if (!playing && IsMusicEnable()) _audio->Play();
}

void BackgroundMusic::AudioManagerOnMusicStateChanged(int type, bool) {
    if (type == static_cast<int>(AudioType::Music)) UpdatePlayOrStop();  // reads the switch again
}

void BackgroundMusic::SceneManagerOnSceneLoaded(engine::Scene&, engine::LoadMode) { UpdateInstance(); }

void BackgroundMusic::UpdateInstance() {
    if (!_keepOnSceneLoad) return;
    if (RemoveIfNotAllowedInScene()) return;
    // A registered music that has been destroyed by other means counts as none, so that a
    // later copy takes its place instead of every copy removing itself.
    auto found = _idVsMusics.find(_id);
    if (found != _idVsMusics.end() && found->second) {
        if (found->second.Get() != this) engine::Destroy(Owner());
        return;
    }
    _idVsMusics[_id] = engine::Ref<BackgroundMusic>(this);
    engine::Scenes::KeepAcrossScenes(Owner());
}

bool BackgroundMusic::RemoveIfNotAllowedInScene() {
    const bool allowed = HasAllowedScene();
    if (!allowed) {
        _idVsMusics.erase(_id);  // whichever music holds the id: none may stay in such a scene
        engine::Destroy(Owner());
    }
    return !allowed;
}

bool BackgroundMusic::HasAllowedScene() const {
    // The number of loaded scenes is read anew at each step, as the scenes may change.
    for (int i = 0; i < engine::Scenes::LoadedCount(); ++i) {
        const int buildIndex = engine::Scenes::LoadedAt(i).BuildIndex();
        if (std::find(_allowedScenes.begin(), _allowedScenes.end(), buildIndex) != _allowedScenes.end()) return true;
    }
    return false;
}

}  // namespace Tavrin::Audio
