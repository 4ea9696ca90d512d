#pragma once
// RemoteConfig: the remote-configuration client. It fetches a flat JSON object of texts
// ({"playStore_version": "1.3"}, see RemoteAnswer.h) from the address in the build
// settings (http, https, or a file inside the content folder), off the main thread, with a
// timeout and a size limit. Results come back to the
// main thread: a request completes during the frame loop's input step, so code polls it
// from routines:
//
//   auto fetch = RemoteConfig::DefaultInstance().FetchAsync(0);
//   WaitUntil fetched([fetch] { return fetch->IsCompleted(); });   // named: see Routine.h
//   co_await fetched;
//   if (!fetch->IsFaulted()) RemoteConfig::DefaultInstance().ActivateAsync();
//
// Fetched values take effect on Activate; GetValue reads the active ones.

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Engine;

enum class DependencyStatus { Available, UnavailableOther };

// The state of one request, completed on the main thread.
class AsyncRequest {
public:
    bool IsCompleted() const { return _completed; }
    bool IsFaulted() const { return _faulted; }
    const std::string& Error() const { return _error; }
    // What a dependency check found; valid once it has completed.
    DependencyStatus Status() const { return _status; }

private:
    friend class RemoteConfig;
    friend class RemoteConfigModule;
    bool _completed = false;
    bool _faulted = false;
    std::string _error;
    DependencyStatus _status = DependencyStatus::UnavailableOther;
};

class RemoteConfig {
public:
    static RemoteConfig& DefaultInstance();

    // Whether the client can work here (it can when it has an address to fetch from). The
    // request's Status() tells; so does `status`, when given, which must then outlive the
    // request's completion (a routine that may be stopped first reads Status() instead).
    std::shared_ptr<AsyncRequest> CheckAndFixDependenciesAsync(DependencyStatus* status = nullptr);
    // Fetches the configuration. With a cache expiration of 0 the service is always asked;
    // otherwise a fetch younger than that is reused.
    std::shared_ptr<AsyncRequest> FetchAsync(std::chrono::seconds cacheExpiration);
    // Makes the last fetched values the active ones.
    std::shared_ptr<AsyncRequest> ActivateAsync();
    // The active value of `key` as text; empty when there is none.
    std::string GetValue(const std::string& key) const;

    // The address fetched from (default: the build settings' remoteConfigUrl).
    void SetUrl(std::string url) { _url = std::move(url); }
    const std::string& Url() const;
    std::chrono::milliseconds timeout{10000};
    std::size_t sizeLimit = 64 * 1024;

    // Forgets fetched and active values (tests, a new engine).
    void Reset();

private:
    friend class RemoteConfigModule;
    std::string _url;
    std::map<std::string, std::string> _fetched;
    std::map<std::string, std::string> _active;
    bool _hasFetched = false;
    std::chrono::steady_clock::time_point _fetchedAt;
};

// Adds the module that hands finished requests back to the main thread.
void InstallRemoteConfig(Engine& engine);

}  // namespace engine
