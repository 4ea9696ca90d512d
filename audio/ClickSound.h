#pragma once
// ClickSound: a short, quiet click for every button pressed in the scene, while sound
// effects are on.

#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"

class ClickSound : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<ClickSound>& f) {
        f.Add("_clip", &ClickSound::_clip);
        f.Add("_volume", &ClickSound::_volume);
    }

protected:
    void OnEnable() override;
    void OnDisable() override { _clicked.Reset(); }

private:
    void ButtonOnClicked(engine::Button& button);

    engine::Ref<engine::AudioClip> _clip;
    float _volume = 0.35f;
    engine::Subscription _clicked;
};
