// The members of BasicShowHidable and BasicLateCall (templates over their family).

#include "platform/core/Errors.h"
#include "platform/scene/Lifetime.h"

// ---- LateCall

template <class Family>
BasicLateCall<Family>& BasicLateCall<Family>::Create(engine::SceneObject* object) {
    bool mine = object == nullptr || !object->IsAlive();
    engine::SceneObject& host = mine ? engine::SceneObject::Create("LateCall") : *object;
    auto& call = host.AddComponent<BasicLateCall>();
    call._isMineObject = mine;
    return call;
}

template <class Family>
void BasicLateCall<Family>::Call(Condition condition, Action onFinished) {
    if (!condition) return;
    engine::Ref<BasicLateCall> self(this);
    StartRoutine(Wait(std::move(condition), [self, onFinished = std::move(onFinished)] {
        if (self) self->Finish(onFinished);
    }));
}

template <class Family>
engine::Routine BasicLateCall<Family>::Wait(Condition condition, Action finish) {
    while (!condition()) co_await engine::NextFrame();
    finish();
}

template <class Family>
void BasicLateCall<Family>::Cancel() {
    StopAllRoutines();
    Finish(nullptr);
}

template <class Family>
void BasicLateCall<Family>::Finish(const Action& onFinished) {
    if (onFinished) onFinished();
    if (!IsAlive() || IsBeingDestroyed()) return;
    if (_isMineObject) engine::Destroy(Owner());
    else engine::Destroy(*this);
}

// ---- ShowHidable

template <class Family>
void BasicShowHidable<Family>::SetShowing(bool showing) {
    if (Owner().ActiveSelf() == showing) return;
    Owner().SetActive(showing);  // runs the when-enabled or when-disabled step
    if (_showStateChanged.HasSubscribers()) _showStateChanged.Raise(*this, showing);
}

template <class Family>
void BasicShowHidable<Family>::SetCurrentShowState(ShowState state) {
    if (_currentShowState == state) return;
    if ((state == ShowState::ShowAnimation || state == ShowState::Show) && !Showing()) SetShowing(true);
    else if (state == ShowState::Hide && Showing()) SetShowing(false);
    // Stored last: handlers and the enable steps still read the state before.
    _currentShowState = state;
}

template <class Family>
void BasicShowHidable<Family>::Show(bool animate, Action completed) {
    if (Showing()) throw engine::InvalidOperationError();
    SetCurrentShowState(ShowState::ShowAnimation);
    if (animate && anim) {
        anim->Play(SHOW_HASH);
        engine::Ref<BasicShowHidable> self(this);
        LateCall_::Create(&Owner()).Call([self] { return self && self->AnimationFinished(SHOW_HASH); },
                                         [self, completed] {
                                             if (self) self->CompleteShow(completed);
                                         });
        return;
    }
    CompleteShow(completed);
}

template <class Family>
void BasicShowHidable<Family>::CompleteShow(const Action& completed) {
    SetCurrentShowState(ShowState::Show);
    OnShowCompleted();
    if (completed) completed();
}

template <class Family>
void BasicShowHidable<Family>::Hide(bool animate, Action completed) {
    if (!Showing()) throw engine::InvalidOperationError();
    SetCurrentShowState(ShowState::HideAnimation);
    if (animate && anim) {
        anim->Play(HIDE_HASH);
        engine::Ref<BasicShowHidable> self(this);
        LateCall_::Create(&Owner()).Call([self] { return self && self->AnimationFinished(HIDE_HASH); },
                                         [self, completed] {
                                             if (self) self->CompleteAnimatedHide(completed);
                                         });
        return;
    }
    SetCurrentShowState(ShowState::Hide);
    if (completed) completed();
}

template <class Family>
void BasicShowHidable<Family>::CompleteAnimatedHide(const Action& completed) {
    SetCurrentShowState(ShowState::Hide);
    OnHideCompleted();
    if (completed) completed();
}

template <class Family>
bool BasicShowHidable<Family>::AnimationFinished(int stateHash) const {
    if (!anim) return false;
    engine::AnimatorStateInfo state = anim->GetCurrentAnimatorStateInfo(0);
    return state.shortNameHash == stateHash && state.normalizedTime >= 0.99f;
}

template <class Family>
void BasicShowHidable<Family>::OnEnable() {
    for (const auto& object : dependObjects)
        if (object) object->SetActive(true);
}

template <class Family>
void BasicShowHidable<Family>::OnDisable() {
    for (const auto& object : dependObjects)
        if (object) object->SetActive(false);  // objects destroyed meanwhile are skipped
}
