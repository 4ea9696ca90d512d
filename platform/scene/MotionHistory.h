#pragma once
// MotionHistory: smooth drawing of what the physics steps move.
//
// The game moves its ball, its camera and whatever is placed from them (the bent world)
// in fixed physics steps of 0.02 s, but frames come at the screen's rate (60, 90, 120 Hz).
// Drawn as they stand, those objects would jump by one step on some frames and stand
// still on others. So each physics step notes the local pose of every transform it moves
// (before and after the step), and the frame is drawn with each of them at its pose
// between the last two steps by the share of a step that the frame's time has reached
// beyond the last one (the physics accumulator). Right after drawing, every such
// transform gets back its exact pose of the last step: game state, contacts and scores
// only ever see the steps' poses.
//
// Only continuous motion is eased: a transform moved in two steps running. One that
// begins to move (a new tile's bent coin placed for the first time) or that frame code
// sets between steps (a restart puts the ball back) is drawn where it stands until the
// next step moves it again, so a placement or a jump is never drawn as a slide.
//
// While nothing draws the scene (headless), nothing is noted: the frame loop turns the
// record off, and the poses are only ever the game's own.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Transform;

class MotionHistory {
public:
    // Around each physics step (the frame loop).
    static void BeginStep();
    static void EndStep();

    // Around drawing (the frame loop): every transform moved by the last step takes its
    // pose at `stepShare` (0: the step before, 1: the last step) until RestorePoses.
    static void ApplyDrawPoses(float stepShare);
    static void RestorePoses();

    // Whether the steps' motion is noted (the frame loop, before its steps: on while any
    // module draws the scene). Turning it off forgets what was noted.
    static void SetRecording(bool recording);

    // How many transforms the last step moved continuously (tests).
    static int EasedCount();
    // Forgets everything (a fresh engine).
    static void Reset();

private:
    friend class Transform;
    // A local value of `transform` is about to change.
    static void BeforeChange(Transform& transform) {
        if (recording) NoteChange(transform);
    }
    static void NoteChange(Transform& transform);
    // `transform` goes away.
    static void Forget(Transform& transform);

    static inline bool recording = true;
};

}  // namespace engine
