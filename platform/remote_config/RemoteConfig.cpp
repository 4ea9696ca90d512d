#include "platform/remote_config/RemoteConfig.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/app/BuildSettings.h"
#include "platform/app/Url.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/remote_config/Download.h"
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


}  // namespace

class RemoteConfigModule final : public EngineModule {
public:
    bool DrawsScene() const override { return false; }
    void BeginFrame() override {
        for (auto& completion : Queue().Take()) completion();
    }
    void Shutdown() override {
        StopDownloads();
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
    // On the desktop the download calls back on a thread of its own, in the browser on the
    // main thread: either way the result waits in the queue for a frame's input step.
    StartDownload(url, timeoutMs, limit, [url, complete](DownloadResult download) {
        complete(download.ok ? ReadConfiguration(download.body, url) : FetchResult{false, std::move(download.error), {}});
    });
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
