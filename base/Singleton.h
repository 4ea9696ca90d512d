#pragma once
// Singleton<T>: the game's singleton base (the rule is SingleInstance's): the first T to
// be created becomes the one class-wide Instance and is kept across scene loads; any later
// T destroys its own scene object and is never initialised.
//
//   class GameManager : public MyGame::Singleton<GameManager> {
//   protected:
//       void OnInit() override { Singleton::OnInit(); ... }
//   };

#include "base/SingleInstance.h"

namespace MyGame {

template <class T>
class Singleton : public SingleInstance<T> {
protected:
    // Runs once, for the instance that registered itself.
    virtual void OnInit() {}

private:
    void OnClaimed() final { OnInit(); }
};

}  // namespace MyGame
