// The remote configuration: fetched off the main thread, handed back in a frame, active
// after Activate; failures of the service are reported, never fatal.

#include <gmock/gmock.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>

#include "platform/remote_config/RemoteConfig.h"
#include "platform/resources/Resources.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"

using engine::RemoteConfig;
using namespace std::chrono_literals;

namespace {

class RemoteConfigTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        server.Get("/config", [this](const httplib::Request&, httplib::Response& response) {
            ++hits;
            response.set_content(R"({"playStore_version": "1.3", "count": 7})", "application/json");
        });
        server.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(1500ms);
            response.set_content("{}", "application/json");
        });
        server.Get("/hang", [this](const httplib::Request&, httplib::Response& response) {
            ++hits;
            while (!released) std::this_thread::sleep_for(10ms);
            response.set_content("{}", "application/json");
        });
        server.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(200000, ' ') + "{}", "application/json");
        });
        server.Get("/answer", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(body, "application/json");
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("{\"playStore_version\": ", "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { server.listen_after_bind(); });
        config().timeout = 500ms;
    }
    void TearDown() override {
        released = true;
        server.stop();
        listener.join();
        config().SetUrl({});
        config().timeout = 10000ms;
        HeadlessTest::TearDown();
    }
    static RemoteConfig& config() { return RemoteConfig::DefaultInstance(); }
    std::string Address(const char* path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    // Steps frames until the request is completed (at most about five seconds of real time).
    void Await(const std::shared_ptr<engine::AsyncRequest>& request) {
        for (int i = 0; i < 500 && !request->IsCompleted(); ++i) {
            std::this_thread::sleep_for(10ms);
            Step();
        }
        ASSERT_TRUE(request->IsCompleted());
    }

    httplib::Server server;
    std::thread listener;
    int port = 0;
    std::atomic<int> hits{0};
    std::atomic<bool> released{false};  // "/hang" answers once this is set
    std::string body;  // what "/answer" serves
};

TEST_F(RemoteConfigTest, FetchedValuesBecomeActiveOnActivate) {
    config().SetUrl(Address("/config"));
    engine::DependencyStatus status = engine::DependencyStatus::UnavailableOther;
    auto check = config().CheckAndFixDependenciesAsync(&status);
    EXPECT_FALSE(check->IsCompleted());  // it completes in a frame, not inside the call
    Await(check);
    EXPECT_EQ(status, engine::DependencyStatus::Available);

    auto fetch = config().FetchAsync(0s);
    Await(fetch);
    EXPECT_FALSE(fetch->IsFaulted());
    EXPECT_EQ(config().GetValue("playStore_version"), "");  // not active yet
    Await(config().ActivateAsync());
    EXPECT_EQ(config().GetValue("playStore_version"), "1.3");
    EXPECT_EQ(config().GetValue("count"), "");  // a number, not a text: left out with a warning
    EXPECT_TRUE(Logged("the key \"count\" holds an integer, not a text, and is left out", engine::LogLevel::Warning));
    EXPECT_EQ(config().GetValue("missing"), "");
}

TEST_F(RemoteConfigTest, ACacheExpirationReusesARecentFetchAndZeroAlwaysAsks) {
    config().SetUrl(Address("/config"));
    Await(config().FetchAsync(0s));
    Await(config().FetchAsync(3600s));
    EXPECT_EQ(hits.load(), 1);
    Await(config().FetchAsync(0s));
    EXPECT_EQ(hits.load(), 2);
}

TEST_F(RemoteConfigTest, AFailingServiceGivesAFaultedFetchAndAWarning) {
    struct Case {
        const char* path;
        const char* reason;
    };
    const Case cases[] = {{"/missing", "404"}, {"/slow", "imed out"}, {"/huge", "larger than"}, {"/broken", "invalid JSON"}};
    for (const Case& c : cases) {
        config().SetUrl(Address(c.path));
        auto fetch = config().FetchAsync(0s);
        Await(fetch);
        EXPECT_TRUE(fetch->IsFaulted()) << c.path;
        EXPECT_THAT(fetch->Error(), testing::HasSubstr(c.reason)) << c.path;
        EXPECT_TRUE(Logged("Remote configuration: fetching", engine::LogLevel::Warning));
    }
    config().SetUrl("http://127.0.0.1:1/config");  // nothing listens there
    auto refused = config().FetchAsync(0s);
    Await(refused);
    EXPECT_TRUE(refused->IsFaulted());
}

// An address with a user name and password in it fails like any other, and its log shows
// neither (a failed fetch and a broken answer alike).
TEST_F(RemoteConfigTest, AnAddressWithCredentialsIsLoggedWithoutThem) {
    for (const char* path : {"/missing", "/broken"}) {
        SCOPED_TRACE(path);
        engine::Log::ClearRecords();
        config().SetUrl("http://player:s3cret@127.0.0.1:" + std::to_string(port) + path);
        auto fetch = config().FetchAsync(0s);
        Await(fetch);
        EXPECT_TRUE(fetch->IsFaulted());
        EXPECT_TRUE(Logged("fetching http://127.0.0.1:" + std::to_string(port) + path + " failed", engine::LogLevel::Warning));
        EXPECT_FALSE(Logged("s3cret"));
        EXPECT_FALSE(Logged("player:"));
    }
}

// An engine that ends while a fetch waits for its server does not leave the fetch's thread
// running (a process that then ends would clean up the HTTP client's libraries under it):
// the fetch gives up long before its timeout (here ten minutes, past the test's own
// limit) and its thread is gone when the engine is.
TEST_F(RemoteConfigTest, AnEngineThatEndsStopsItsFetchesUnderWay) {
    auto threads = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator());
    };
    config().timeout = 600000ms;
    config().SetUrl(Address("/config"));
    Await(config().FetchAsync(0s));  // the HTTP client loaded, the server's workers up
    config().SetUrl(Address("/hang"));
    // The first fetch's thread may still be on its way out: count once the number holds.
    auto before = threads();
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(10ms);
        const auto now = threads();
        if (now == before) break;
        before = now;
    }
    auto fetch = config().FetchAsync(0s);
    for (int i = 0; i < 500 && hits < 2; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(hits.load(), 2);
    EXPECT_EQ(threads(), before + 1);  // the fetch's
    RestartEngine();
    EXPECT_EQ(threads(), before);
    EXPECT_FALSE(fetch->IsCompleted());  // what finished for the old engine is dropped with it
    StepFrames(3);
    EXPECT_FALSE(fetch->IsCompleted());
}

// Whatever a server (or whoever sits between it and the game) answers ends as a failed
// fetch with a warning, or as the keys that hold texts: it never ends the game.
TEST_F(RemoteConfigTest, AHostileAnswerIsAFailedFetchOrLeavesTheBadKeysOut) {
    struct Case {
        const char* name;
        std::string body;
        const char* error;  // null: the fetch succeeds, with only "v" kept
    };
    const Case cases[] = {
        {"a number beyond a double", R"({"v": "1.3", "n": 1e400})", "beyond the range of a double"},
        {"deep nesting within the size limit", std::string(30000, '[') + std::string(30000, ']'), "nested deeper than"},
        {"an array", R"(["1.3"])", "not a JSON object"},
        {"a text", R"("1.3")", "not a JSON object"},
        {"text after a NUL byte", std::string(R"({"v": "1.3"})") + '\0' + "garbage", "NUL byte"},
        {"a key twice", R"({"v": "1.3", "v": "9.9"})", "appears twice"},
        {"not UTF-8", "{\"v\": \"\xff\"}", "invalid JSON"},
        {"values that are not texts", R"({"v": "1.3", "a": 1, "b": null, "c": [1], "d": {"e": "f"}, "g": true})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body = c.body;
        engine::Log::ClearRecords();
        config().Reset();
        config().SetUrl(Address("/answer"));
        auto fetch = config().FetchAsync(0s);
        Await(fetch);
        Await(config().ActivateAsync());
        if (c.error) {
            EXPECT_TRUE(fetch->IsFaulted());
            EXPECT_THAT(fetch->Error(), testing::HasSubstr(c.error));
            EXPECT_TRUE(Logged("Remote configuration: fetching", engine::LogLevel::Warning));
            EXPECT_EQ(config().GetValue("v"), "");
        } else {
            EXPECT_FALSE(fetch->IsFaulted());
            EXPECT_EQ(config().GetValue("v"), "1.3");
            for (const char* key : {"a", "b", "c", "d", "g"}) {
                EXPECT_EQ(config().GetValue(key), "") << key;
                EXPECT_TRUE(Logged(std::string("the key \"") + key + "\"", engine::LogLevel::Warning)) << key;
            }
        }
    }
}

TEST_F(RemoteConfigTest, AFileInTheContentFolderServesOfflineAndNoOtherAddressIsRead) {
    testing_support::TempFolder content;
    auto file = content.Write("remote.json", R"({"playStore_version": "2.0"})");
    testing_support::TempFolder elsewhere;
    auto outside = elsewhere.Write("remote.json", R"({"playStore_version": "6.6"})");
    const std::filesystem::path before = engine::Resources::ContentFolder();
    engine::Resources::SetContentFolder(content.Path());

    config().SetUrl("file://" + file.string());
    Await(config().FetchAsync(0s));
    Await(config().ActivateAsync());
    EXPECT_EQ(config().GetValue("playStore_version"), "2.0");

    const std::string refused[] = {
        "file://" + outside.string(),
        "file://" + content.Path().string() + "/../" + elsewhere.Path().filename().string() + "/remote.json",
        "file://" + content.Path().string() + "/%2E%2E/" + elsewhere.Path().filename().string() + "/remote.json",
        "file:///etc/passwd",
        "file://other-host" + file.string(),
        "/etc/passwd",
        "remote.json",
        "ftp://127.0.0.1/config",
        "gopher://127.0.0.1/config",
        "http:/127.0.0.1/config",
    };
    for (const std::string& address : refused) {
        SCOPED_TRACE(address);
        engine::Log::ClearRecords();
        config().SetUrl(address);
        auto fetch = config().FetchAsync(0s);
        Await(fetch);
        EXPECT_TRUE(fetch->IsFaulted());
        EXPECT_TRUE(Logged("Remote configuration: fetching", engine::LogLevel::Warning));
        Await(config().ActivateAsync());
        EXPECT_EQ(config().GetValue("playStore_version"), "2.0");  // what was fetched before stays
    }
    engine::Resources::SetContentFolder(before);
}

}  // namespace
