// The remote configuration: fetched off the main thread, handed back in a frame, active
// after Activate; failures of the service are reported, never fatal.

#include <gmock/gmock.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/remote_config/RemoteConfig.h"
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
        server.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(200000, ' ') + "{}", "application/json");
        });
        server.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("{\"playStore_version\": ", "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { server.listen_after_bind(); });
        config().timeout = 500ms;
    }
    void TearDown() override {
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
    EXPECT_EQ(config().GetValue("count"), "7");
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

TEST_F(RemoteConfigTest, AFileServesOfflineAndOtherSchemesAreRefused) {
    testing_support::TempFolder folder;
    auto file = folder.Write("remote.json", R"({"playStore_version": "2.0"})");
    config().SetUrl("file://" + file.string());
    Await(config().FetchAsync(0s));
    Await(config().ActivateAsync());
    EXPECT_EQ(config().GetValue("playStore_version"), "2.0");

    config().SetUrl("ftp://127.0.0.1/config");
    auto refused = config().FetchAsync(0s);
    Await(refused);
    EXPECT_TRUE(refused->IsFaulted());
}

}  // namespace
