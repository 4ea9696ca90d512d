#pragma once
// PopUpPanel: the quit confirmation. Yes quits the application; no closes the pop-up.

#include "base/ShowHidable.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"

class PopUpPanel : public ShowHidable {
public:
    static void DescribeFields(engine::FieldList<PopUpPanel>& f) { ShowHidable::DescribeFields(f); }
    static void DescribeMethods(engine::MethodList<PopUpPanel>& m) {
        m.Add("OnClickedButton", &PopUpPanel::OnClickedButton);
        m.Add("OnClickedButtonNo", &PopUpPanel::OnClickedButtonNo);
        m.Add("Exit", &PopUpPanel::Exit);
        m.Add("Open", &PopUpPanel::Open);
    }

    // Shows the pop-up with its animation, unless it is already up (the menu's quit
    // button and the back key).
    void Open() {
        if (!Showing()) Show(true, nullptr);
    }

    void OnClickedButton();
    void OnClickedButtonNo();
};
