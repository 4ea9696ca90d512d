#pragma once
// DontHaveEnoughCoinsPopUp: tells the player that a skin costs more coins than they have.

#include "base/ShowHidable.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"

class DontHaveEnoughCoinsPopUp : public ShowHidable {
public:
    static void DescribeFields(engine::FieldList<DontHaveEnoughCoinsPopUp>& f) { ShowHidable::DescribeFields(f); }
    static void DescribeMethods(engine::MethodList<DontHaveEnoughCoinsPopUp>& m) {
        m.Add("OnClickOk", &DontHaveEnoughCoinsPopUp::OnClickOk);
        m.Add("Exit", &DontHaveEnoughCoinsPopUp::Exit);
    }

    void OnClickOk();
};
