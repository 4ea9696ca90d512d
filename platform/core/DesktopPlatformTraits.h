#pragma once
// What shared code needs to know of the platform it runs on, as constants: the desktop's
// answers (WebPlatformTraits.h has the browser's). Code includes it as
// "platform/core/PlatformTraits.h", and the build picks the file of its platform.

namespace engine::PlatformTraits {

// Threads of the program's own run beside the main one (background jobs, fetches).
inline constexpr bool HasThreads = true;
// Whether something outside the program calls its frames: on the desktop the program's
// own loop runs them and waits for each one's time.
inline constexpr bool HostRunsFrames = false;
// The standard library writes floating-point numbers with std::to_chars.
inline constexpr bool FloatingToChars = true;

}  // namespace engine::PlatformTraits
