#pragma once
// UpdatePanel: the prompt to update the game, shown by the version check when the store has
// a newer version; its button opens the game's store page. It stays up once shown.

#include "base/ShowHidable.h"
#include "platform/scene/Methods.h"

class UpdatePanel : public ShowHidable {
public:
    static void DescribeFields(engine::FieldList<UpdatePanel>& f) { ShowHidable::DescribeFields(f); }
    static void DescribeMethods(engine::MethodList<UpdatePanel>& m) {
        m.Add("OnClickUpdate", &UpdatePanel::OnClickUpdate);
        m.Add("Exit", &UpdatePanel::Exit);
    }

    void Show(bool animate, Action completed) override { ShowHidable::Show(animate, std::move(completed)); }
    void Hide(bool animate, Action completed) override { ShowHidable::Hide(animate, std::move(completed)); }

    // Opens the game's page in the Android store (the update page of the build settings).
    void OnClickUpdate();
};
