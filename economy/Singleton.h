#pragma once
// The daily-reward library's own singleton base, so that the library stands on its
// own: the first T to be created becomes the class-wide Instance and is kept across
// scene loads; any later T destroys its own scene object (at the end of the frame) and
// is never woken. The hook for the registered instance is OnAwake.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "base/SingleInstance.h"

namespace Tavrin::DailyRewards {

template <class T>
class Singleton : public engine::Behaviour {
public:
    static const engine::Ref<T>& Instance() { return _instance; }

protected:
    // The on-creation step. Subclasses that override it call it first.
    void OnCreate() override {
        if (MyGame::ClaimSingleInstance(_instance, static_cast<T&>(*this))) OnAwake();
    }
    // Runs once, for the instance that registered itself.
    virtual void OnAwake() {}

private:
    static inline engine::Ref<T> _instance;
};

}  // namespace Tavrin::DailyRewards
