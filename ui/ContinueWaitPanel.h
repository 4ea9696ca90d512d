#pragma once
// Game::ContinueWaitPanel: the countdown after a continue. It shows the grace time left,
// rounded up to whole seconds, and hides itself once the run controller has no time left
// to count (the run has resumed); its hiding brings the in-run panel back.

#include "base/ShowHidable.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

namespace Game {

class ContinueWaitPanel : public ShowHidable {
public:
    static void DescribeFields(engine::FieldList<ContinueWaitPanel>& f) {
        ShowHidable::DescribeFields(f);
        f.Add("_text", &ContinueWaitPanel::_text);
    }
    static void DescribeMethods(engine::MethodList<ContinueWaitPanel>& m) { m.Add("Exit", &ContinueWaitPanel::Exit); }

protected:
    // Fills the label at once, so that it is right before the first frame.
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Refresh();

    engine::Ref<engine::Text> _text;
};

}  // namespace Game
