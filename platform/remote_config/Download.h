#pragma once
// How the remote configuration (RemoteConfig.cpp) downloads its file, which each platform
// does in its own way; each build has one of the two:
//   - DesktopDownload.cpp: libcurl, opened when first needed, on a thread of each fetch's
//     own; a file of the content folder is read directly.
//   - WebDownload.cpp: the browser's fetch (emscripten_fetch), as the page has no libcurl
//     and no second thread. So does a file of the content folder (the default
//     configuration, content/remote-config.json): scripts/build-web puts it beside the
//     page, and it is fetched from there, relative to the page's address, so that the
//     page's server can change it without a new build. Other file addresses are read
//     from the page's preloaded files.
// Both keep to the same timeout, size limit and failure texts.

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

struct DownloadResult {
    bool ok = false;
    std::string body;   // when ok
    std::string error;  // when not, for the log
};

// Starts downloading `url` (an http, https or file address that RemoteConfig has let
// through), with at most `limit` bytes in `timeoutMs` milliseconds. `done` is called once:
// on the desktop on the fetch's own thread, in the browser on the main thread, from a
// later turn of its event loop (or at once for a file address or a refused one).
void StartDownload(const std::string& url, long timeoutMs, std::size_t limit, std::function<void(DownloadResult)> done);

// Asks the downloads under way to give up and waits for them (the engine ends), so that
// none is left running when the process ends.
void StopDownloads();

}  // namespace engine
