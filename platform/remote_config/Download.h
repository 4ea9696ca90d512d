#pragma once
// The remote configuration's transport in the browser build, where there is no libcurl and
// no second thread: http and https addresses go through the browser's fetch
// (emscripten_fetch). So does a file of the content folder (the default configuration,
// content/remote-config.json): scripts/build-web puts it beside the page, and it is fetched
// from there, relative to the page's address, so that the page's server can change it
// without a new build. Other file addresses are read from the page's preloaded files.
// Same timeout, size limit and failure texts as the desktop's curl client.

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

struct WebDownloadResult {
    bool ok = false;
    std::string body;   // when ok
    std::string error;  // when not, for the log
};

// Starts downloading `url`; `done` is called once, on the main thread, from a later turn
// of the browser's event loop (or at once for a file address or a refused one).
void StartWebDownload(const std::string& url, long timeoutMs, std::size_t limit, std::function<void(WebDownloadResult)> done);

}  // namespace engine
