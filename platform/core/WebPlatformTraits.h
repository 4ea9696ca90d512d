#pragma once
// What shared code needs to know of the platform it runs on, as constants: the browser's
// answers (DesktopPlatformTraits.h has the desktop's). Code includes it as
// "platform/core/PlatformTraits.h", and the build picks the file of its platform.

namespace engine::PlatformTraits {

// A page has one thread: background jobs run when they are waited for.
inline constexpr bool HasThreads = false;
// The browser calls each frame, once per animation frame, paced by the display
// (platform/loop/WebMainLoop.h): the program hands it the engine, and never waits.
inline constexpr bool HostRunsFrames = true;
// The browser build's standard library has no std::to_chars for floating point.
inline constexpr bool FloatingToChars = false;

}  // namespace engine::PlatformTraits
