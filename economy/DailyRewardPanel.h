#pragma once
// Tavrin::DailyRewards::Sample::DailyRewardPanel: shows the waiting daily reward and
// collects it.

#include "base/ShowHidable.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Tavrin::DailyRewards::Sample {

class DailyRewardPanel : public ::ShowHidable {
public:
    static void DescribeFields(engine::FieldList<DailyRewardPanel>& f) {
        ::ShowHidable::DescribeFields(f);
        f.Add("_collectBtn", &DailyRewardPanel::_collectBtn);
        f.Add("_doubleBtn", &DailyRewardPanel::_doubleBtn);
        f.Add("_coinsTxt", &DailyRewardPanel::_coinsTxt);
    }
    static void DescribeMethods(engine::MethodList<DailyRewardPanel>& m) {
        m.Add("Exit", &DailyRewardPanel::Exit);
        m.Add("Open", &DailyRewardPanel::Open);
    }

    // Shows the panel when a reward with coins in it is waiting and the panel is not up
    // yet; otherwise does nothing (the menu's gift button).
    void Open();

    int Coins() const { return _coins; }
    // Writes the amount into the label, then keeps it.
    void SetCoins(int coins);

    // Shows the panel with the waiting amount. Throws InvalidOperationError (and stays
    // hidden) when no reward is waiting.
    void Show(bool animate, Action completed) override;

protected:
    void OnCreate() override;

private:
    void OnClickCollect();
    void OnClickDouble() {}  // reserved for a doubled reward; nothing yet

    engine::Ref<engine::Button> _collectBtn;
    engine::Ref<engine::Button> _doubleBtn;
    engine::Ref<engine::Text> _coinsTxt;
    int _coins = 0;
    engine::Subscription _collectClicked, _doubleClicked;
};

}  // namespace Tavrin::DailyRewards::Sample
