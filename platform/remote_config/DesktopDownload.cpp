#include "platform/remote_config/Download.h"

#include <atomic>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/app/Url.h"
#include "platform/core/FileBytes.h"
#include "platform/remote_config/CurlLibrary.h"

namespace engine {
namespace {

// The fetches' threads. When an engine ends, the fetches under way are asked to give up
// (curl asks at least once a second) and their threads are waited for, so that no fetch
// thread is left when the process ends: a normal end (the tests) runs OpenSSL's own
// clean-up, which a fetch thread still setting OpenSSL up or ending at that moment races.
class FetchThreads {
public:
    static FetchThreads& Get() {
        static auto* threads = new FetchThreads;  // never destroyed: StopAll has joined them
        return *threads;
    }
    static bool Stopping() { return StopFlag().load(); }

    void Start(std::function<void()> fetch) {
        std::lock_guard lock(_mutex);
        std::erase_if(_running, [](Running& running) {
            if (!*running.done) return false;
            running.thread.join();  // at its end already
            return true;
        });
        auto done = std::make_shared<std::atomic<bool>>(false);
        _running.push_back({std::thread([fetch = std::move(fetch), done] {
                                fetch();
                                *done = true;
                            }),
                            done});
    }

    void StopAll() {
        std::vector<Running> running;
        {
            std::lock_guard lock(_mutex);
            running.swap(_running);
        }
        if (running.empty()) return;
        StopFlag() = true;
        for (Running& fetch : running) fetch.thread.join();
        StopFlag() = false;
    }

private:
    struct Running {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    static std::atomic<bool>& StopFlag() {
        static std::atomic<bool> stop{false};
        return stop;
    }
    std::mutex _mutex;
    std::vector<Running> _running;
};

// curl's progress callback: a non-zero answer ends the transfer.
int GiveUpWhenStopping(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return FetchThreads::Stopping() ? 1 : 0; }

struct Transfer {
    std::string body;
    std::size_t limit;
    bool tooLarge = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    if (transfer.body.size() + bytes > transfer.limit) {
        transfer.tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// Runs on a worker thread: it touches only its arguments and curl.
DownloadResult Fetch(const std::string& url, long timeoutMs, std::size_t limit) {
    DownloadResult result;
    // A file of the content folder is read here rather than by curl, whose open of a FIFO
    // would wait for a writer and keep the end of the game waiting for this thread.
    if (url::SchemeOf(url) == "file") {
        std::optional<std::filesystem::path> path = url::PathOfFileUrl(url);
        std::string failure = "it is not the address of a local file";
        std::optional<std::vector<std::uint8_t>> bytes;
        if (path) bytes = ReadFileBytes(*path, limit, &failure);
        if (!bytes) {
            result.error = (path ? path->string() : url) + ": " + failure;
            return result;
        }
        result.ok = true;
        result.body.assign(bytes->begin(), bytes->end());
        return result;
    }
    const CurlLibrary* http = CurlLibrary::Load(result.error);
    if (!http) return result;
    CURL* curl = http->easy_init();
    if (!curl) {
        result.error = "the HTTP client could not start";
        return result;
    }
    Transfer transfer{{}, limit};
    char message[CURL_ERROR_SIZE] = {};
    http->easy_setopt(curl, CURLOPT_URL, url.c_str());
    http->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    http->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    http->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    http->easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    http->easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    http->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    http->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    http->easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");  // a proxy never serves loopback
    http->easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    http->easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    http->easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    http->easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    http->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    http->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, GiveUpWhenStopping);
    CURLcode code = http->easy_perform(curl);
    http->easy_cleanup(curl);
    if (transfer.tooLarge) {
        result.error = "the configuration is larger than " + std::to_string(limit) + " bytes";
        return result;
    }
    if (code != CURLE_OK) {
        result.error = message[0] ? message : http->easy_strerror(code);
        return result;
    }
    result.ok = true;
    result.body = std::move(transfer.body);
    return result;
}

}  // namespace

void StartDownload(const std::string& url, long timeoutMs, std::size_t limit, std::function<void(DownloadResult)> done) {
    FetchThreads::Get().Start([url, timeoutMs, limit, done = std::move(done)] {
        DownloadResult result;
        try {
            result = Fetch(url, timeoutMs, limit);
        } catch (const std::exception& error) {  // nothing from the network may end the game
            result = {false, {}, error.what()};
        } catch (...) {
            result = {false, {}, "the download failed"};
        }
        done(std::move(result));
    });
}

void StopDownloads() { FetchThreads::Get().StopAll(); }

}  // namespace engine
