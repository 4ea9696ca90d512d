#pragma once
// What the application services do in the browser build, where a page has no desktop
// opener, no process to end and no Android vibrator:
//   - an address opens in a new tab; a store address (market:) opens the store's web page;
//   - quitting returns to the menu: the scene that SetMenuScene names is loaded (the program
//     names the game's main scene; the first scene of the build list until it does);
//   - the Android vibrator's calls become the browser's vibration (navigator.vibrate),
//     where the browser has one; elsewhere they do nothing.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::WebServices {

// Opens `url` (an http, https or market address) in a new tab.
void OpenInNewTab(const std::string& url);

// Goes back to the menu instead of quitting.
void ReturnToMenu();
// The scene that quitting returns to; empty: the build's first scene.
void SetMenuScene(std::string scene);

// Android's vibrate(long milliseconds).
void Vibrate(std::int64_t milliseconds);
// Android's vibrate(long[] pattern, int repeat): pauses and vibrations in milliseconds,
// beginning with a pause. The browser plays the pattern once (it cannot repeat one).
void Vibrate(const std::vector<std::int64_t>& pattern);
void CancelVibration();

}  // namespace engine::WebServices
