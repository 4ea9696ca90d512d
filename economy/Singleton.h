#pragma once
// The daily-reward library's own singleton base, so that the library stands on its own:
// the game's rule (base/SingleInstance.h) with the hook for the registered instance named
// OnAwake. Later instances destroy their own scene object and are never woken.

#include "base/SingleInstance.h"

namespace Tavrin::DailyRewards {

template <class T>
class Singleton : public MyGame::SingleInstance<T> {
protected:
    // Runs once, for the instance that registered itself.
    virtual void OnAwake() {}

private:
    void OnClaimed() final { OnAwake(); }
};

}  // namespace Tavrin::DailyRewards
