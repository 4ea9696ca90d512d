#include "platform/scene/MotionHistory.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

struct Eased {
    Transform* transform;
    Pose before;  // at the start of the last step
    Pose after;   // at its end: the pose the game knows
};

struct History {
    std::vector<Eased> eased;  // the transforms the last step moved, and moved the step before too
    std::uint32_t step = 1;    // the number of the step under way or last run; 0 means "never moved"
    bool inStep = false;
    bool drawing = false;      // the draw poses are in place
};

History& State() {
    static History history;
    return history;
}

Pose PoseOf(const Transform& t) { return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()}; }

}  // namespace

void MotionHistory::BeginStep() {
    if (!recording) return;
    History& h = State();
    for (Eased& e : h.eased) e.transform->_motionSlot = -1;
    h.eased.clear();  // keeps its capacity: steady steps allocate nothing
    ++h.step;
    h.inStep = true;
}

void MotionHistory::EndStep() {
    if (!recording) return;
    History& h = State();
    for (Eased& e : h.eased) e.after = PoseOf(*e.transform);
    h.inStep = false;
}

void MotionHistory::NoteChange(Transform& t) {
    History& h = State();
    if (h.drawing) return;
    if (!h.inStep) {
        // Set by frame code: a jump, never eased; the next step starts its motion afresh.
        t._motionStep = 0;
        Forget(t);
        return;
    }
    if (t._motionStep == h.step) return;  // already noted in this step
    const bool continuous = t._motionStep != 0 && t._motionStep + 1 == h.step;
    t._motionStep = h.step;
    if (!continuous) return;
    t._motionSlot = static_cast<std::int32_t>(h.eased.size());
    Pose now = PoseOf(t);
    h.eased.push_back({&t, now, now});
}

void MotionHistory::Forget(Transform& t) {
    if (t._motionSlot < 0) return;
    History& h = State();
    const auto slot = static_cast<std::size_t>(t._motionSlot);
    if (slot + 1 != h.eased.size()) {
        h.eased[slot] = h.eased.back();
        h.eased[slot].transform->_motionSlot = static_cast<std::int32_t>(slot);
    }
    h.eased.pop_back();
    t._motionSlot = -1;
}

void MotionHistory::ApplyDrawPoses(float stepShare) {
    History& h = State();
    if (h.inStep || h.drawing) return;
    h.drawing = true;
    const float s = math::Clamp01(stepShare);
    if (s >= 1.0f) return;  // the poses of the last step, as they stand
    for (const Eased& e : h.eased) {
        const Quaternion rotation = glm::normalize(glm::slerp(e.before.rotation, e.after.rotation, s));
        e.transform->SetLocalPoseExactly(glm::mix(e.before.position, e.after.position, s), rotation,
                                         glm::mix(e.before.scale, e.after.scale, s));
    }
}

void MotionHistory::RestorePoses() {
    History& h = State();
    if (!h.drawing) return;
    for (const Eased& e : h.eased) e.transform->SetLocalPoseExactly(e.after.position, e.after.rotation, e.after.scale);
    h.drawing = false;
}

void MotionHistory::SetRecording(bool on) {
    if (on == recording) return;
    if (!on) Reset();
    recording = on;
}

int MotionHistory::EasedCount() { return static_cast<int>(State().eased.size()); }

void MotionHistory::Reset() {
    History& h = State();
    for (Eased& e : h.eased) e.transform->_motionSlot = -1;
    h.eased.clear();
    h.inStep = false;
    h.drawing = false;
}

}  // namespace engine
