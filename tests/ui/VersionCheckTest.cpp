// The menu's version check: the store version from the remote configuration against the
// installed one, the update prompt when the store's is newer, and the log of each step.

#include <gmock/gmock.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/app/Application.h"
#include "platform/app/BuildSettings.h"
#include "platform/core/Errors.h"
#include "platform/remote_config/RemoteConfig.h"
#include "tests/support/UiInput.h"
#include "tests/ui/MainScreen.h"
#include "ui/GamePlayPanel.h"
#include "ui/MenuPanel.h"
#include "ui/SharedUIManager.h"
#include "ui/VersionNumber.h"

using engine::RemoteConfig;
using testing::ElementsAre;
using testing::ElementsAreArray;
using namespace std::chrono_literals;

namespace {

// Tests version ordering on its own, then the menu's check end to end against an HTTP server
// running inside the test process. The fixture serves one JSON body, which tests swap, and points
// the remote configuration at it. A test sets the installed version and the answer, loads the main
// scene and steps frames until the check's routine object is gone. Results are read from the log,
// the shared update prompt and the menu's playStore_version_code. Version and answer must be in
// place before the new scene's frames are stepped, because the check starts with the scene.
TEST(VersionNumberTest, VersionsComparePartByPartAsWholeNumbers) {
    struct Case {
        const char* older;
        const char* newer;
    };
    // As text "1.10" sorts before "1.9"; as whole numbers 10 beats 9. The last pair differs by one
    // at the top of the 32-bit range, where float arithmetic would round both to the same value.
    for (Case c : {Case{"1.9", "1.10"}, Case{"1.2", "1.2.3"}, Case{"1.2", "1.3"}, Case{"1.99", "2"}, Case{"0.9.9", "1.0"},
                   Case{"2147483646", "2147483647"}}) {
        EXPECT_LT(VersionNumber::Read(c.older), VersionNumber::Read(c.newer)) << c.older << " < " << c.newer;
        EXPECT_GT(VersionNumber::Read(c.newer), VersionNumber::Read(c.older)) << c.newer << " > " << c.older;
    }
    // Missing trailing parts count as zero, leading zeros carry no weight and surrounding spaces
    // are dropped, so " 3 " equals "3.0.0".
    for (auto [a, b] : {std::pair{"1.2", "1.2.0"}, std::pair{"1.02", "1.2"}, std::pair{" 3 ", "3.0.0"}})
        EXPECT_EQ(VersionNumber::Read(a), VersionNumber::Read(b)) << a << " = " << b;
    EXPECT_EQ(VersionNumber::Read("1.10").Text(), "1.10");
    // Text() normalises spaces and leading zeros but keeps trailing zero parts, so this prints
    // "1.2.0" although it compares equal to "1.2".
    EXPECT_EQ(VersionNumber::Read(" 01.2.0 ").Text(), "1.2.0");
    // Each of these must be refused outright, not read up to the bad character: empty parts,
    // signs, exponents, hex, inner spaces, and 2147483648, one more than a signed 32-bit integer
    // holds.
    for (const char* text : {"", " ", "v1.2", "1,3", "1.", ".5", "1..2", "+1", "-1", "1.-2", "1e3", "1 2", "0x10", "2147483648"})
        EXPECT_THROW(VersionNumber::Read(text), engine::FormatError) << text;
}

// The check's own lines, oldest first.
std::vector<std::string> CheckLines() {
    std::vector<std::string> lines;
    for (const auto& record : engine::Log::Records()) {
        const std::string& text = record.text;
        // With position 0, rfind matches only at the start of the text. The prefixes begin
        // differently, so a record is collected at most once.
        for (const char* prefix : {"Remote config: ", "playStore_version_code", "version is null", "______", "Version check: "})
            if (text.rfind(prefix, 0) == 0) lines.push_back(text);
    }
    return lines;
}

// Runs the server on its own thread for the length of one test. Handlers run outside the test's
// thread while Serve may be rewriting the answer, so body is touched only under mutex.
class VersionCheckTest : public ui_tests::MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        server.Get("/config", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(mutex);
            response.set_content(body, "application/json");
        });
        // The delay comes before the lock; sleeping while holding the mutex would block Serve for
        // the full 300 ms.
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(300ms);
            std::lock_guard lock(mutex);
            response.set_content(body, "application/json");
        });
        // The system picks a free port here, before the listener thread starts, so Serve can build
        // its URL straight after.
        port = server.bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { server.listen_after_bind(); });
        Serve("/config", R"({"playStore_version": "1.0"})");
    }
    void TearDown() override {
        // stop() makes listen_after_bind return; without it the join would wait forever. The
        // thread must be joined before its destructor runs, or the program terminates.
        server.stop();
        listener.join();
        // The configuration client is shared by the whole process, so the address of this test's
        // closed server must not stay in it.
        RemoteConfig::DefaultInstance().SetUrl({});
        MainScreenTest::TearDown();
    }
    void Serve(const char* path, std::string json) {
        std::lock_guard lock(mutex);
        body = std::move(json);
        RemoteConfig::DefaultInstance().SetUrl("http://127.0.0.1:" + std::to_string(port) + path);
    }
    // The version is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
    void ServeVersion(const std::string& version) { Serve("/config", R"({"playStore_version": ")" + version + R"("})"); }
    // Whether the check's routine is still under way (it has an object of its own).
    static bool CheckRunning() {
        // The routine is recognised by its root object's name in the active scene. An object
        // already marked for destruction counts as ended.
        for (engine::SceneObject* root : engine::Scenes::Active().Roots())
            if (root->Name() == "SimpleCoroutine" && !root->IsBeingDestroyed()) return true;
        return false;
    }
    // Steps frames until the check has ended (at most about five seconds of real time).
    void AwaitCheck() {
        // A step comes first because the routine may not exist yet; testing CheckRunning at once
        // could end the wait before the check began.
        Step();
        for (int i = 0; i < 1000 && CheckRunning(); ++i) {
            // The answer arrives in real time, not in frame time, so each round gives the server 5
            // ms before the next frame.
            std::this_thread::sleep_for(5ms);
            Step();
        }
        // A fatal assertion leaves only this helper; the calling test carries on with its own
        // expectations.
        ASSERT_FALSE(CheckRunning());
    }
    static UpdatePanel& Prompt() { return *SharedUIManager::UpdatePanel(); }

    httplib::Server server;
    std::thread listener;
    int port = 0;
    std::mutex mutex;
    std::string body;
};

TEST_F(VersionCheckTest, TheUpdatePromptShowsOnlyWhenTheStoreNumberIsGreater) {
    struct Case {
        const char* installed;
        const char* store;
        bool prompt;
        const char* comparedLine;  // after the "inside if" line; empty: none
    };
    // Some pairs appear in both orders: 1.9 against 1.10 prompts, 1.10 against 1.9 does not. Equal
    // versions, including 1.2.0 against 1.2, stay silent.
    const Case cases[] = {
        {"1.2", "1.3", true, "_____________________________   1.2    ____  1.3"},
        {"1.3", "1.3", false, ""},
        {"1.9", "1.10", true, "_____________________________   1.9    ____  1.10"},
        {"1.10", "1.9", false, ""},
        {"1.2", "1.2.3", true, "_____________________________   1.2    ____  1.2.3"},
        {"1.2.0", "1.2", false, ""},
        {"1", "2.50", true, "_____________________________   1    ____  2.50"},
    };
    for (const Case& c : cases) {
        engine::Log::ClearRecords();
        engine::Application::SetVersion(c.installed);
        ServeVersion(c.store);
        LoadMain();
        // The prompt outlives a scene load, so one raised by the previous row would otherwise be
        // taken for this row's result.
        if (Prompt().Showing()) Prompt().Hide(false, nullptr);
        AwaitCheck();
        EXPECT_EQ(Prompt().Showing(), c.prompt) << c.installed << " vs " << c.store;
        // These four lines are expected in every row, even when no prompt follows; only the
        // compared line depends on the store version being greater.
        std::vector<std::string> expected = {
            "Remote config: fetch routine started", "Remote config: playStore_version read",
            std::string("playStore_version_code --------------->") + c.store,
            std::string("______inside if_______________________   ") + c.installed + "    ____  " + c.store};
        if (*c.comparedLine) expected.push_back(c.comparedLine);
        EXPECT_THAT(CheckLines(), ElementsAreArray(expected)) << c.installed << " vs " << c.store;
        EXPECT_EQ(Ui().MenuPanel()->playStore_version_code, c.store);
    }
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(VersionCheckTest, WithoutAStoreVersionTheCheckStopsAtVersionIsNull) {
    struct Case {
        const char* name;
        const char* path;
        const char* json;
        const char* failure;  // the line between the start and the version line
    };
    // No handler is registered for /missing, so the server answers 404 and the fetch fails. The
    // other two rows fetch successfully but yield an empty version.
    const Case cases[] = {
        {"an empty value", "/config", R"({"playStore_version": ""})", "Remote config: playStore_version read"},
        {"no such key", "/config", R"({"other": "2.0"})", "Remote config: playStore_version read"},
        {"a failed fetch", "/missing", "", "Remote config: fetching failed"},
    };
    engine::Application::SetVersion("1.0");
    for (const Case& c : cases) {
        engine::Log::ClearRecords();
        Serve(c.path, c.json);
        LoadMain();
        AwaitCheck();
        // ElementsAre demands exactly these four lines, so a comparison line after "version is
        // null" would fail the row.
        EXPECT_THAT(CheckLines(), ElementsAre("Remote config: fetch routine started", c.failure,
                                              "playStore_version_code --------------->", "version is null"))
            << c.name;
        EXPECT_FALSE(Prompt().Showing()) << c.name;
        EXPECT_EQ(Ui().MenuPanel()->playStore_version_code, "") << c.name;
    }
}

TEST_F(VersionCheckTest, AClientWithNothingToAskIsNotAvailable) {
    engine::BuildSettings settings = engine::BuildSettings::Current();
    // An address can come from the build settings or from SetUrl, and SetUp has used the latter,
    // so both are emptied before the scene loads.
    settings.remoteConfigUrl.clear();
    engine::BuildSettings::SetCurrent(settings);
    RemoteConfig::DefaultInstance().SetUrl({});
    LoadMain();
    AwaitCheck();
    EXPECT_THAT(CheckLines(), ElementsAre("Remote config: fetch routine started",
                                          "Remote config: the client's dependencies are not available",
                                          "playStore_version_code --------------->", "version is null"));
    EXPECT_FALSE(Prompt().Showing());
}

TEST_F(VersionCheckTest, AVersionThatIsNotWholeNumbersJoinedByDotsEndsTheCheckWithAnError) {
    engine::Application::SetVersion("1.0");
    ServeVersion("v1.2");
    LoadMain();
    AwaitCheck();
    // The raw store text is logged before it is parsed, so this line appears even though the
    // comparison then fails with a logged error.
    EXPECT_TRUE(Logged("______inside if_______________________   1.0    ____  v1.2"));
    EXPECT_TRUE(Logged("Version check: \"v1.2\" is not a version number", engine::LogLevel::Error));
    EXPECT_FALSE(Prompt().Showing());
}

TEST_F(VersionCheckTest, ASlowAnswerStillShowsThePromptOverARunThatBeganMeanwhile) {
    engine::Application::SetVersion("1.2");
    Serve("/slow", R"({"playStore_version": "1.3"})");
    LoadMain();
    testing_support::ClickOn(Script(), "PlayButton");
    StepFrames(2);
    // Confirms that the 300 ms answer is still pending; if the check had already ended, the rest
    // would prove nothing about a late answer.
    ASSERT_TRUE(CheckRunning());
    ASSERT_FALSE(Ui().MenuPanel()->Showing());  // the menu has gone; its check goes on
    AwaitCheck();
    EXPECT_TRUE(Prompt().Showing());
    EXPECT_TRUE(Ui().GamePlayPanel()->Showing());
}

TEST_F(VersionCheckTest, APromptAlreadyUpStaysUpWhenTheNextSceneFindsTheStoreNewerAgain) {
    engine::Application::SetVersion("1.2");
    ServeVersion("1.3");
    LoadMain(true);
    AwaitCheck();
    // Gives the prompt time to reach ShowState::Show, so that the state after the reload can be
    // compared with a settled one.
    StepSeconds(0.5);
    ASSERT_EQ(Prompt().CurrentShowState(), ShowState::Show);
    LoadMain(true);  // a restart: the shared prompt survives the reload
    AwaitCheck();
    EXPECT_EQ(Prompt().CurrentShowState(), ShowState::Show);
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(VersionCheckTest, TheMenuGoingAwayEndsTheCheckQuietly) {
    engine::Application::SetVersion("1.2");
    Serve("/slow", R"({"playStore_version": "1.3"})");
    LoadMain();
    StepFrames(2);
    ASSERT_TRUE(CheckRunning());
    engine::Scenes::LoadNow("Main");  // replaced before the answer came
    engine::Log::ClearRecords();
    // Set before any frame of the new scene is stepped. 1.2 equals the installed version, so the
    // new scene's check raises no prompt.
    Serve("/config", R"({"playStore_version": "1.2"})");
    AwaitCheck();
    EXPECT_FALSE(Prompt().Showing());  // only the new scene's check answered
    EXPECT_EQ(ErrorCount(), 0u);
}

}  // namespace
