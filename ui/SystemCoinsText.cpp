#include "ui/SystemCoinsText.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"
#include "values/ValueField.h"

ENGINE_REGISTER_COMPONENT(SystemCoinsText, "SystemCoinsText");

void SystemCoinsText::OnCreate() {
    _coinValue = Tavrin::ObjectEssentials::Scriptable::ValueField<int>("COINS").Item();
    if (!_coinValue) return;  // the lookup has warned
    _countedCoin = static_cast<float>(_coinValue->Get());
    SetCurrentCoin(_coinValue->Get());
}

// While disabled the label hears no change (a daily reward collected with the shop
// closed); enabled again, it goes toward the stored value as it would for a change.
void SystemCoinsText::OnEnable() {
    if (!_coinValue) return;
    _coinValue->Binder().Bind([this](const int& coins) { CoinValueOnChanged(coins); }, this);
    CoinValueOnChanged(_coinValue->Get());
}

void SystemCoinsText::OnDisable() {
    if (_coinValue) _coinValue->Binder().UnBind(this);
}

void SystemCoinsText::OnUpdate() {
    if (!_coinValue || _lerpRate <= 0.0f) return;
    const int target = _coinValue->Get();
    if (_currentCoin == target) return;
    const auto goal = static_cast<float>(target);
    _countedCoin = engine::math::MoveTowards(_countedCoin, goal, _lerpRate * engine::Time::DeltaTime());
    // Within a rounding error of the end it is the end, so that no frame is added to the count.
    if (std::abs(goal - _countedCoin) < 1e-3f) _countedCoin = goal;
    // Whole numbers are shown from the start's side, so the target appears when the count
    // has ended, not half a coin before.
    const float shown = goal > _countedCoin ? std::floor(_countedCoin) : std::ceil(_countedCoin);
    if (static_cast<int>(shown) != _currentCoin) SetCurrentCoin(static_cast<int>(shown));
}

void SystemCoinsText::CoinValueOnChanged(int coins) {
    const int difference = std::abs(_currentCoin - coins);
    if (difference < _minBoundToAnimate) {
        _countedCoin = static_cast<float>(coins);
        SetCurrentCoin(coins);
        return;
    }
    _lerpRate = static_cast<float>(difference) / _animTime;
}

void SystemCoinsText::SetCurrentCoin(int coins) {
    if (!_text) _text = GetComponent<engine::Text>();
    if (_text) _text->SetText(std::to_string(coins));
    _currentCoin = coins;
}
