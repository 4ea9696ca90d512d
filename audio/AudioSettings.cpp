/*
 * Connects audio type numbers to switches and passes a change of a switch on to listeners. The
 * static calls go through Mapped, which loads the asset and binds its switches on first use. From
 * then on a set travels from the switch's binder through OnAudioStateChanged to
 * EnableStateChanged.
 */
#include "audio/AudioSettings.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace Tavrin::Audio {

ENGINE_REGISTER_ASSET(AudioSettings, "AudioSettings");

AudioSettings* AudioSettings::Default() { return engine::Resources::Load<AudioSettings>("AudioSettings"); }

void AudioSettings::InitIfNeeded() {
    if (_initialized) return;
    _typeVsValues.clear();
    // If two entries share a type, the later one wins here; an entry without a switch stores null,
    // which Mapped treats as not found.
    for (const auto& entry : _audioTypeAndValues) _typeVsValues[entry.type] = entry.value.Item();
    for (const auto& entry : _audioTypeAndValues) {
        ObjectEssentials::IValue<bool>* value = entry.value.Item();
        if (!value) continue;
        // Copied so that the callback holds the number itself, not a reference to the loop's
        // entry.
        const int type = entry.type;
        value->Binder().UnBind(this);
        value->Binder().Bind([this, type](const bool& enable) { OnAudioStateChanged(type, enable); }, this);
        if (auto* object = dynamic_cast<engine::Object*>(value)) _boundValues.emplace_back(object);
    }
    _initialized = true;
}

void AudioSettings::OnDisable() {
    // Unloaded: the switches must not call back into an asset that is gone.
    for (const auto& ref : _boundValues)
        if (auto* value = dynamic_cast<ObjectEssentials::IValue<bool>*>(ref.Get())) value->Binder().UnBind(this);
    _boundValues.clear();
}

void AudioSettings::OnAudioStateChanged(int type, bool enable) {
    if (EnableStateChanged.HasSubscribers()) EnableStateChanged.Raise(type, enable);
}

// A missing asset, an unlisted type and an entry without a switch all end in the same warning and
// null.
ObjectEssentials::IValue<bool>* AudioSettings::Mapped(int type) {
    AudioSettings* settings = Default();
    if (settings) {
        settings->InitIfNeeded();
        auto found = settings->_typeVsValues.find(type);
        if (found != settings->_typeVsValues.end() && found->second) return found->second;
    }
    engine::Log::Warning("Audio Type:{0} Not Found", type);
    return nullptr;
}

// A type without a switch reads as off.
bool AudioSettings::IsEnable(int type) {
    ObjectEssentials::IValue<bool>* value = Mapped(type);
    return value && value->Get();
}

void AudioSettings::SetEnable(int type, bool enable) {
    if (ObjectEssentials::IValue<bool>* value = Mapped(type)) value->Set(enable);
}

void AudioSettings::ToggleEnable(int type) {
    if (ObjectEssentials::IValue<bool>* value = Mapped(type)) value->Set(!IsEnable(type));
}

}  // namespace Tavrin::Audio
