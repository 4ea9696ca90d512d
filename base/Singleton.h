#pragma once
// Singleton<T>: the first T to be created becomes the one class-wide Instance and is
// kept across scene loads; any later T destroys its own scene object (an ordinary
// destroy, at the end of the frame) and is never initialised.
//
//   class GameManager : public MyGame::Singleton<GameManager> {
//   protected:
//       void OnInit() override { Singleton::OnInit(); ... }
//   };
//
// Instance is never cleared: once its object is destroyed it reads empty, and the next
// T to be created takes its place. Reading it never creates one.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "base/SingleInstance.h"

namespace MyGame {

template <class T>
class Singleton : public engine::Behaviour {
public:
    static const engine::Ref<T>& Instance() { return _instance; }

protected:
    // The on-creation step. Subclasses that override it call it first.
    void OnCreate() override {
        if (MyGame::ClaimSingleInstance(_instance, static_cast<T&>(*this))) OnInit();
    }
    // Runs once, for the instance that registered itself.
    virtual void OnInit() {}

private:
    static inline engine::Ref<T> _instance;
};

}  // namespace MyGame
