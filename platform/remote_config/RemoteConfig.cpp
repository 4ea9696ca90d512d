#include "platform/remote_config/RemoteConfig.h"

#ifdef __EMSCRIPTEN__
#include "platform/remote_config/Download.h"
#else
#include "platform/remote_config/CurlLibrary.h"
#endif

#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/app/BuildSettings.h"
#include "platform/app/Url.h"
#include "platform/core/Errors.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/remote_config/RemoteAnswer.h"
#include "platform/resources/Resources.h"

namespace engine {
namespace {

// Work finished off the main thread waits here until the frame loop's input step takes it.
// It is never destroyed: a worker may still post while the program ends.
struct CompletionQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> done;

    void Post(std::function<void()> completion) {
        std::lock_guard lock(mutex);
        done.push_back(std::move(completion));
    }
    // An empty vector costs no allocation, so a frame with nothing finished stays free.
    std::vector<std::function<void()>> Take() {
        std::lock_guard lock(mutex);
        if (done.empty()) return {};
        return std::exchange(done, {});
    }
};

CompletionQueue& Queue() {
    static auto* queue = new CompletionQueue;
    return *queue;
}

#ifndef __EMSCRIPTEN__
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
#endif

// The address as the log shows it: without a user name and password in it
// ("https://user:secret@host/" is shown as "https://host/").
std::string Shown(const std::string& address) {
    const std::size_t start = address.find("://");
    if (start == std::string::npos) return address;
    const std::size_t host = start + 3;
    const std::size_t end = address.find_first_of("/?#", host);
    const std::size_t at = address.rfind('@', end == std::string::npos ? std::string::npos : end);
    if (at == std::string::npos || at < host) return address;
    return address.substr(0, host) + address.substr(at + 1);
}

// Counts installs, so that a fetch that finishes after its engine has gone changes nothing
// of the next one.
int& Generation() {
    static int generation = 0;
    return generation;
}

// Why the client will not fetch from `address`, or nothing when it will. The service is
// reached over http or https; the only file it reads is one inside the content folder
// (the offline default of the build settings), so no address can make it read another.
std::optional<std::string> RefusalOf(const std::string& address) {
    std::string scheme = url::SchemeOf(address);
    if (scheme == "http" || scheme == "https") {
        if (url::IsWebAddress(address)) return std::nullopt;
        return "it is not a complete web address";
    }
    if (scheme != "file") return "only http and https addresses are fetched";
    std::optional<std::filesystem::path> path = url::PathOfFileUrl(address);
    if (!path) return "it is not the address of a local file";
    std::filesystem::path inside = path->lexically_normal().lexically_relative(Resources::ContentFolder().lexically_normal());
    if (inside.empty() || *inside.begin() == ".." || inside == ".") return "a file outside the content folder is never read";
    return std::nullopt;
}

struct FetchResult {
    bool ok = false;
    std::string error;
    std::map<std::string, std::string> values;
    std::vector<std::string> warnings;  // logged on the main thread
};

// The values of a downloaded configuration, or what is wrong with it.
FetchResult ReadConfiguration(const std::string& body, const std::string& url) {
    RemoteAnswer answer = ReadRemoteAnswer(body, Shown(url));
    FetchResult result;
    result.ok = answer.ok;
    result.error = std::move(answer.error);
    result.values = std::move(answer.values);
    result.warnings = std::move(answer.warnings);
    return result;
}

#ifndef __EMSCRIPTEN__
struct Download {
    std::string body;
    std::size_t limit;
    bool tooLarge = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto& download = *static_cast<Download*>(user);
    std::size_t bytes = size * count;
    if (download.body.size() + bytes > download.limit) {
        download.tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    download.body.append(data, bytes);
    return bytes;
}

// Runs on a worker thread: it touches only its arguments and curl.
FetchResult Fetch(const std::string& url, long timeoutMs, std::size_t limit) {
    FetchResult result;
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
        return ReadConfiguration(std::string(bytes->begin(), bytes->end()), url);
    }
    const CurlLibrary* http = CurlLibrary::Load(result.error);
    if (!http) return result;
    CURL* curl = http->easy_init();
    if (!curl) {
        result.error = "the HTTP client could not start";
        return result;
    }
    Download download{{}, limit};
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
    http->easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    http->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    http->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, GiveUpWhenStopping);
    CURLcode code = http->easy_perform(curl);
    http->easy_cleanup(curl);
    if (download.tooLarge) {
        result.error = "the configuration is larger than " + std::to_string(limit) + " bytes";
        return result;
    }
    if (code != CURLE_OK) {
        result.error = message[0] ? message : http->easy_strerror(code);
        return result;
    }
    return ReadConfiguration(download.body, url);
}
#endif

}  // namespace

class RemoteConfigModule final : public EngineModule {
public:
    void BeginFrame() override {
        for (auto& completion : Queue().Take()) completion();
    }
    void Shutdown() override {
#ifndef __EMSCRIPTEN__
        FetchThreads::Get().StopAll();
#endif
        Queue().Take();  // what finished for this engine is dropped with it
        RemoteConfig::DefaultInstance().Reset();
    }
};

void InstallRemoteConfig(Engine& engine) {
    ++Generation();
    Queue().Take();
    RemoteConfig::DefaultInstance().Reset();
    engine.AddModule(std::make_unique<RemoteConfigModule>());
}

RemoteConfig& RemoteConfig::DefaultInstance() {
    static RemoteConfig instance;
    return instance;
}

const std::string& RemoteConfig::Url() const { return _url.empty() ? BuildSettings::Current().remoteConfigUrl : _url; }

void RemoteConfig::Reset() {
    _fetched.clear();
    _active.clear();
    _hasFetched = false;
}

// Every request completes on the main thread, in a later frame's input step, as a real
// service's would.
std::shared_ptr<AsyncRequest> RemoteConfig::CheckAndFixDependenciesAsync(DependencyStatus* status) {
    auto request = std::make_shared<AsyncRequest>();
    const bool available = !Url().empty();
    Queue().Post([request, status, available] {
        request->_status = available ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
        if (status) *status = request->_status;
        request->_completed = true;
    });
    return request;
}

std::shared_ptr<AsyncRequest> RemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration) {
    auto request = std::make_shared<AsyncRequest>();
    if (_hasFetched && cacheExpiration.count() > 0 && std::chrono::steady_clock::now() - _fetchedAt < cacheExpiration) {
        Queue().Post([request] { request->_completed = true; });
        return request;
    }
    std::string url = Url();
    if (auto refusal = RefusalOf(url)) {
        Queue().Post([request, url, refusal = *refusal] {
            Log::Warning("Remote configuration: fetching {0} failed: {1}", Shown(url), refusal);
            request->_faulted = true;
            request->_error = refusal;
            request->_completed = true;
        });
        return request;
    }
    long timeoutMs = static_cast<long>(timeout.count());
    std::size_t limit = sizeLimit;
    const int generation = Generation();
    auto complete = [request, url, generation](FetchResult result) {
        Queue().Post([request, url, generation, result = std::move(result)]() mutable {
            if (generation != Generation()) return;
            RemoteConfig& config = RemoteConfig::DefaultInstance();
            for (const std::string& warning : result.warnings) Log::Warning("Remote configuration: {0}", warning);
            if (result.ok) {
                config._fetched = std::move(result.values);
                config._hasFetched = true;
                config._fetchedAt = std::chrono::steady_clock::now();
            } else {
                Log::Warning("Remote configuration: fetching {0} failed: {1}", Shown(url), result.error);
            }
            request->_faulted = !result.ok;
            request->_error = std::move(result.error);
            request->_completed = true;
        });
    };
#ifdef __EMSCRIPTEN__
    // The browser's fetch runs on its own and calls back on the main thread.
    StartWebDownload(url, timeoutMs, limit, [url, complete](WebDownloadResult download) {
        complete(download.ok ? ReadConfiguration(download.body, url) : FetchResult{false, std::move(download.error), {}});
    });
#else
    FetchThreads::Get().Start([url, timeoutMs, limit, complete] {
        FetchResult result;
        try {
            result = Fetch(url, timeoutMs, limit);
        } catch (const std::exception& error) {  // nothing from the network may end the game
            result.error = error.what();
        } catch (...) {
            result.error = "the download failed";
        }
        complete(std::move(result));
    });
#endif
    return request;
}

std::shared_ptr<AsyncRequest> RemoteConfig::ActivateAsync() {
    auto request = std::make_shared<AsyncRequest>();
    Queue().Post([request] {
        RemoteConfig& config = RemoteConfig::DefaultInstance();
        if (config._hasFetched) config._active = config._fetched;
        request->_completed = true;
    });
    return request;
}

std::string RemoteConfig::GetValue(const std::string& key) const {
    auto found = _active.find(key);
    return found == _active.end() ? std::string() : found->second;
}

}  // namespace engine
