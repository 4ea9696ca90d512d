#pragma once
// PopUpPanel: the quit confirmation. Yes quits the application; no closes the pop-up.

#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "ui/ShowHidable.h"

class PopUpPanel : public ShowHidable {
public:
    static void DescribeFields(engine::FieldList<PopUpPanel>& f) { ShowHidable::DescribeFields(f); }
    static void DescribeMethods(engine::MethodList<PopUpPanel>& m) {
        m.Add("OnClickedButton", &PopUpPanel::OnClickedButton);
        m.Add("OnClickedButtonNo", &PopUpPanel::OnClickedButtonNo);
        m.Add("Exit", &PopUpPanel::Exit);
    }

    void OnClickedButton();
    void OnClickedButtonNo();
};
