#pragma once
// The stored settings in the browser build. The page's file system lives in memory; the
// folder that holds the settings file is mounted on the browser's IndexedDB before the
// game starts and filled from it (WebStorage.js, run before main). Each change that the
// store has committed is then copied back there, and so is everything when the page is
// hidden. A browser that refuses storage (private browsing) leaves the folder in memory:
// the game runs and says so in the console.

namespace engine::WebStorage {

// Copies the data folder to the browser's storage soon (asynchronously; a copy asked for
// while one runs follows it). Nothing happens when the browser refused storage.
void Save();

}  // namespace engine::WebStorage
