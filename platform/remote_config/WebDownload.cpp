#include "platform/remote_config/Download.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "platform/app/Url.h"
#include "platform/core/FileBytes.h"
#include "platform/resources/Resources.h"

namespace engine {
namespace {

std::string TooLarge(std::size_t limit) { return "the configuration is larger than " + std::to_string(limit) + " bytes"; }

// One fetch in flight; it belongs to the fetch's callbacks until the last of them.
struct Pending {
    std::function<void(DownloadResult)> done;
    std::size_t limit;
    long timeoutMs;
    double started;
    bool tooLarge = false;
};

// Closing a fetch that has not finished calls its error handler once more: the cleared
// user data tells that call to do nothing.
void Finish(emscripten_fetch_t* fetch, DownloadResult result) {
    std::unique_ptr<Pending> pending(static_cast<Pending*>(fetch->userData));
    fetch->userData = nullptr;
    emscripten_fetch_close(fetch);
    pending->done(std::move(result));
}

void Succeeded(emscripten_fetch_t* fetch) {
    if (!fetch->userData) return;
    auto& pending = *static_cast<Pending*>(fetch->userData);
    DownloadResult result;
    if (pending.tooLarge || fetch->numBytes > pending.limit) {
        result.error = TooLarge(pending.limit);
    } else {
        result.ok = true;
        result.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    Finish(fetch, std::move(result));
}

void Failed(emscripten_fetch_t* fetch) {
    if (!fetch->userData) return;
    auto& pending = *static_cast<Pending*>(fetch->userData);
    DownloadResult result;
    if (pending.tooLarge) result.error = TooLarge(pending.limit);
    else if (fetch->status >= 400) result.error = "The requested URL returned error: " + std::to_string(fetch->status);
    else if (emscripten_get_now() - pending.started >= static_cast<double>(pending.timeoutMs))
        result.error = "timed out after " + std::to_string(pending.timeoutMs) + " milliseconds";
    else result.error = "the address could not be reached (or its server does not allow this page to read it)";
    Finish(fetch, std::move(result));
}

// Stops a download as soon as it is known to be too large, as the desktop client does. The
// browser's request is aborted directly: closing a fetch in flight would leave its request
// running against freed memory.
void Progressed(emscripten_fetch_t* fetch) {
    if (!fetch->userData) return;
    auto& pending = *static_cast<Pending*>(fetch->userData);
    if (fetch->totalBytes <= pending.limit && fetch->dataOffset + fetch->numBytes <= pending.limit) return;
    pending.tooLarge = true;
    EM_ASM({ var request = Fetch.xhrs[$0 - 1]; if (request) request.abort(); }, fetch->id);
    Failed(fetch);
}

void ReadFile(const std::string& url, std::size_t limit, const std::function<void(DownloadResult)>& done) {
    DownloadResult result;
    std::optional<std::filesystem::path> path = url::PathOfFileUrl(url);
    std::string failure;
    std::optional<std::vector<std::uint8_t>> bytes;
    if (path) bytes = ReadFileBytes(*path, limit, &failure);
    if (!bytes) result.error = (path ? path->string() : url) + ": " + (path ? failure : "not a file address");
    else result = {true, std::string(bytes->begin(), bytes->end()), {}};
    done(std::move(result));
}

// A file of the content folder is fetched from beside the page instead (its path relative
// to the page's address), where scripts/build-web puts it; empty for any other address.
std::string PageAddressOf(const std::string& url) {
    const std::string content = url::FileUrl(Resources::ContentFolder()) + "/";
    return url.rfind(content, 0) == 0 ? url.substr(content.size()) : std::string();
}

}  // namespace

void StartDownload(const std::string& url, long timeoutMs, std::size_t limit, std::function<void(DownloadResult)> done) {
    std::string address = PageAddressOf(url);
    if (address.empty()) {
        if (url.rfind("file://", 0) == 0) return ReadFile(url, limit, done);
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
            return done({false, {}, "Protocol \"" + url.substr(0, url.find(':')) + "\" not supported"});
        address = url;
    }
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attributes.timeoutMSecs = static_cast<unsigned long>(timeoutMs);
    attributes.onsuccess = Succeeded;
    attributes.onerror = Failed;
    attributes.onprogress = Progressed;
    attributes.userData = new Pending{std::move(done), limit, timeoutMs, emscripten_get_now()};
    emscripten_fetch(&attributes, address.c_str());
}

// The browser's fetches need no waiting for: one that ends after its engine changes
// nothing (RemoteConfig drops what it brings).
void StopDownloads() {}

}  // namespace engine
