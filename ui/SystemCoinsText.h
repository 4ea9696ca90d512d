#pragma once
// SystemCoinsText: the coin label. It shows the stored coins ("COINS") and follows every
// change: a small one (fewer than _minBoundToAnimate coins, as a single collected coin)
// at once, a larger one by counting from the number shown to the new total in _animTime
// seconds of game time. The label always shows a whole number, and a count ends exactly
// on the stored value. Enabled again after changes it did not hear, it goes toward the
// stored value the same way. The text label is the one on the same object.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"
#include "values/IValue.h"

class SystemCoinsText : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldList<SystemCoinsText>& f) {
        f.Add("_minBoundToAnimate", &SystemCoinsText::_minBoundToAnimate);
        f.Add("_animTime", &SystemCoinsText::_animTime);
    }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    int CurrentCoin() const { return _currentCoin; }
    // Writes the label and keeps the number.
    void SetCurrentCoin(int coins);
    void CoinValueOnChanged(int coins);

    int _minBoundToAnimate = 2;
    float _animTime = 0.3f;
    engine::Ref<engine::Text> _text;
    float _lerpRate = 0.0f;  // coins per second of the count under way
    int _currentCoin = 0;
    // The count's exact position between frames; the label shows it as a whole number.
    float _countedCoin = 0.0f;
    engine::Ref<Tavrin::ObjectEssentials::IValue<int>> _coinValue;
};
