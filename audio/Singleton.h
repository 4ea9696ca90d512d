#pragma once
// The audio library's own singleton base: the first T to be created becomes the
// class-wide Instance and is kept across scene loads; any later T destroys its own scene
// object. The hook for the registered instance is OnAwake.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "base/SingleInstance.h"

namespace Tavrin::Audio {

template <class T>
class Singleton : public engine::Behaviour {
public:
    static const engine::Ref<T>& Instance() { return _instance; }

protected:
    void OnCreate() override {
        if (MyGame::ClaimSingleInstance(_instance, static_cast<T&>(*this))) OnAwake();
    }
    virtual void OnAwake() {}

private:
    static inline engine::Ref<T> _instance;
};

}  // namespace Tavrin::Audio
