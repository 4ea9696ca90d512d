#pragma once
// Tavrin::Audio::AudioSettings: the data asset ("AudioSettings") that maps audio types to
// the stored switches (sound effects to "SOUND_EFFECT", music to "MUSIC"), answers whether
// a type is on, switches it, and republishes every set of a mapped switch as one event,
// whoever set it, once the settings have been used.

#include <map>
#include <vector>

#include "platform/core/Event.h"
#include "platform/resources/DataAsset.h"
#include "platform/scene/Ref.h"
#include "values/IValue.h"
#include "values/ValueField.h"

namespace Tavrin::Audio {

enum class AudioType { SoundEffect = 0, Music = 1 };

struct AudioTypeAndValue {
    int type = 0;  // an AudioType number
    ObjectEssentials::Scriptable::ValueField<bool> value;
    static void DescribeFields(engine::FieldList<AudioTypeAndValue>& f) {
        f.Add("type", &AudioTypeAndValue::type);
        f.Add("value", &AudioTypeAndValue::value);
    }
};

class AudioSettings : public engine::DataAsset {
public:
    static void DescribeFields(engine::FieldList<AudioSettings>& f) {
        f.Add("_audioTypeAndValues", &AudioSettings::_audioTypeAndValues);
    }

    // Raised with (type, new state) whenever a mapped switch is set.
    static inline engine::Event<int, bool> EnableStateChanged;

    // The asset at "AudioSettings", looked up at every use.
    static AudioSettings* Default();

    static bool IsEnable(int type);
    static void SetEnable(int type, bool enable);
    static void ToggleEnable(int type);

    bool Initialized() const { return _initialized; }
    void InitIfNeeded();

protected:
    void OnDisable() override;

private:
    void OnAudioStateChanged(int type, bool enable);
    // The mapped switch of `type`, or null after the warning "Audio Type:{0} Not Found".
    static ObjectEssentials::IValue<bool>* Mapped(int type);

    std::vector<AudioTypeAndValue> _audioTypeAndValues;
    std::map<int, ObjectEssentials::IValue<bool>*> _typeVsValues;
    std::vector<engine::Ref<engine::Object>> _boundValues;  // to unbind from when unloaded
    bool _initialized = false;
};

}  // namespace Tavrin::Audio
