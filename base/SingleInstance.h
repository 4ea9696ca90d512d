#pragma once
// SingleInstance<T>: the one body of every singleton base of the game (the game's own and
// the copies that the reward and audio libraries carry, each with its own hook name). The
// first T to be created becomes the class-wide Instance and is kept across scene loads; a
// later one destroys its own scene object (an ordinary destroy, at the end of the frame)
// and its hook never runs.
//
// Instance is never cleared: once its object is destroyed it reads empty, and the next T
// to be created takes its place. Reading it never creates one.

#include "platform/scene/Behaviour.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace MyGame {

template <class T>
class SingleInstance : public engine::Behaviour {
public:
    static const engine::Ref<T>& Instance() { return _instance; }

protected:
    // The on-creation step. Subclasses that override it call it first.
    void OnCreate() override {
        if (Claim()) OnClaimed();
    }
    // Runs once, for the instance that registered itself: each base forwards it to the
    // hook under its own name.
    virtual void OnClaimed() = 0;

private:
    // True when this object has just become the instance.
    bool Claim() {
        T& candidate = static_cast<T&>(*this);
        if (!_instance) {
            _instance = &candidate;
            engine::Scenes::KeepAcrossScenes(candidate.Owner());
            return true;
        }
        if (_instance.Get() != &candidate) engine::Destroy(candidate.Owner());
        return false;
    }

    static inline engine::Ref<T> _instance;
};

}  // namespace MyGame
