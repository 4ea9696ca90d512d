#pragma once
// EffectAudioSource: destroys its object when LifeTime seconds of game time have run out
// (never, with the default of infinity).

#include <limits>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"

class EffectAudioSource : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<EffectAudioSource>& f) { f.Add("LifeTime", &EffectAudioSource::LifeTime); }

    float LifeTime = std::numeric_limits<float>::infinity();
    engine::AudioSource* AudioSource() const { return GetComponent<engine::AudioSource>(); }

protected:
    void OnUpdate() override;
};
