#pragma once
// PointerClickHandler: implemented by any component that wants clicks on its object:
//
//   class PauseButton : public engine::Behaviour, public engine::PointerClickHandler {
//       void OnPointerClick() override { ... }
//   };
//
// The event system sends a click to every handler on the clicked object, in component
// order (a behaviour only while it is active and enabled). Which object is clicked is
// told in EventSystem.h.

namespace engine {

class PointerClickHandler {
public:
    virtual void OnPointerClick() = 0;

protected:
    ~PointerClickHandler() = default;
};

}  // namespace engine
