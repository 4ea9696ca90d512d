#pragma once
// CanvasGroup: settings for a widget and everything below it. Its alpha multiplies the
// alpha of every widget drawn below it (groups inside groups multiply); with
// interactable off the buttons below it take no clicks; with blocksRaycasts off the
// widgets below it are invisible to the pointer. A disabled group has no effect.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"

namespace engine {

class CanvasGroup : public Behaviour {
public:
    static void DescribeFields(FieldList<CanvasGroup>& f);

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = math::Clamp01(alpha); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace engine
