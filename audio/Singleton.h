#pragma once
// The audio library's own singleton base: the game's rule (base/SingleInstance.h) with the
// hook for the registered instance named OnAwake.

#include "base/SingleInstance.h"

namespace Tavrin::Audio {

template <class T>
class Singleton : public MyGame::SingleInstance<T> {
protected:
    virtual void OnAwake() {}

private:
    void OnClaimed() final { OnAwake(); }
};

}  // namespace Tavrin::Audio
