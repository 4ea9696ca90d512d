#pragma once
// Game::RunCoinsCounter: the in-run coin counter: the coins of this run, which pops (grows
// and settles back) on each one collected.

#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "ui/RunTally.h"

namespace Game {

class RunCoinsCounter : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<RunCoinsCounter>& f) {
        f.Add("_tally", &RunCoinsCounter::_tally);
        f.Add("_text", &RunCoinsCounter::_text);
        f.Add("_pop", &RunCoinsCounter::_pop);
        f.Add("_popScale", &RunCoinsCounter::_popScale);
        f.Add("_popSeconds", &RunCoinsCounter::_popSeconds);
    }

    // The counter's size now against its rest size (1 when still).
    float PopScale() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Show(int coins);

    engine::Ref<RunTally> _tally;
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Transform> _pop;  // what grows; the counter's own object when empty
    float _popScale = 1.35f;
    float _popSeconds = 0.25f;
    float _popLeft = 0.0f;
    engine::Subscription _collected;
};

}  // namespace Game
