#pragma once
// Keyboard keys, independent of any input library. A game controller presses some of
// them too (see platform/input/ControllerKeys.h): Pause is the keyboard's Pause key and a
// controller's Start button, the key a game reads to pause (or resume) a run.

namespace engine {

enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Enter, Escape, Backspace, Tab, Pause,
    Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Shift,  // either shift key
    Count
};

}  // namespace engine
