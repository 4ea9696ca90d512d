// Application services: which addresses are handed to the desktop and how, what the build
// says about itself, quitting, the frame-rate target and the pause state.

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/app/Application.h"
#include "platform/app/BuildSettings.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/Probe.h"
#include "tests/support/TempFolder.h"

using engine::Application;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

namespace fs = std::filesystem;

class ApplicationTest : public testing_support::HeadlessTest {};

TEST_F(ApplicationTest, OnlyWebAndStoreAddressesAreOpened) {
    struct Case {
        const char* url;
        const char* opened;  // as handed on; null: refused
    };
    const Case cases[] = {
        {"http://example.org", "http://example.org"},
        {"https://example.org/privacy?lang=en#top", "https://example.org/privacy?lang=en#top"},
        {"HTTPS://EXAMPLE.ORG", "HTTPS://EXAMPLE.ORG"},
        {"market://details?id=org.tuberunner.game", "market://details?id=org.tuberunner.game"},
        {"https://example.org/a%20b?x=1&y=2,3+4", "https://example.org/a%20b?x=1&y=2,3+4"},  // already encoded
        // Characters that an opener script might read are percent-encoded, as is a bare '%'.
        {"https://example.org/?q=$(id)&a='b';`c`*", "https://example.org/?q=%24%28id%29&a=%27b%27%3B%60c%60%2A"},
        {"https://example.org/\"<>\\^{|}!", "https://example.org/%22%3C%3E%5C%5E%7B%7C%7D%21"},
        {"https://example.org/100%", "https://example.org/100%25"},
        {"https://example.org/caf\xc3\xa9", "https://example.org/caf%C3%A9"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"", nullptr},
        {"example.org/privacy", nullptr},         // no scheme
        {"www.example.org/a:b", nullptr},         // a colon, but no scheme before it
        {"https:", nullptr},                      // nothing after the scheme
        {"https://", nullptr},
        {"https:///etc/passwd", nullptr},         // no host
        {"https:example.org", nullptr},
        {"https://example.org/a b", nullptr},     // a text, not an address
        {"https://example.org/\n--help", nullptr},
        {"https://example.org/\x1b]0;title\x07", nullptr},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        engine::Log::ClearRecords();
        EXPECT_EQ(Application::OpenUrl(c.url), c.opened != nullptr);
        if (c.opened) expected.push_back(c.opened);
        EXPECT_EQ(Logged("Refused to open \"", engine::LogLevel::Warning), c.opened == nullptr);
    }
    EXPECT_EQ(Application::OpenedUrls(), expected);  // recorded, oldest first, in a headless run
}

TEST_F(ApplicationTest, WhatTheBuildSaysAboutItself) {
    EXPECT_EQ(Application::Version(), "1.0");
    EXPECT_EQ(Application::Platform(), engine::RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(Application::Identifier(), engine::BuildSettings::Read(engine::BuildSettings::FileIn(TEST_CONTENT_DIR)).packageIdentifier);
}

TEST_F(ApplicationTest, QuitEndsTheLoopAfterTheCurrentFrame) {
    auto& object = engine::SceneObject::Create("Quitter");
    auto& probe = object.AddComponent<testing_support::Probe>();
    probe.actions["OnUpdate"] = [](testing_support::Probe&) {
        if (engine::Time::FrameCount() == 3) Application::Quit();
    };
    testing_support::Probe::Entries().clear();
    EXPECT_EQ(GetEngine().Run(), 0);
    EXPECT_EQ(engine::Time::FrameCount(), 3);
    EXPECT_EQ(testing_support::Probe::Entries().back(), "Quitter.OnLateUpdate");  // the frame was finished
}

TEST_F(ApplicationTest, FrameRateTargetAndPauseState) {
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);

    EXPECT_FALSE(Application::IsPaused());
    Script().Pause(true);
    Step();
    EXPECT_TRUE(Application::IsPaused());
    Script().Pause(false);
    Step();
    EXPECT_FALSE(Application::IsPaused());

    Application::OpenUrl("https://example.org");
    RestartEngine();  // a new run starts from the same state
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    EXPECT_THAT(Application::OpenedUrls(), IsEmpty());
}

// ---- With a window: the desktop's opener is started

// A backend that is not headless, as the window backend is not, but draws nothing.
class DesktopBackend final : public engine::Backend {
public:
    const char* Name() const override { return "desktop stand-in"; }
    bool Headless() const override { return false; }
    double NextFrameTime() override { return 1.0 / 60.0; }
    void PollEvents(engine::InputState&, engine::FrameRequests&) override {}
    engine::Vector2Int ScreenSize() const override { return {540, 960}; }
    engine::ScriptedInput& Script() override { return _script; }

private:
    engine::ScriptedInput _script;
};

// Puts `folder` in front of PATH for one test.
class ScopedPath {
public:
    explicit ScopedPath(const fs::path& folder) : _before(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", (folder.string() + ":" + _before).c_str(), 1);
    }
    ~ScopedPath() { setenv("PATH", _before.c_str(), 1); }

private:
    std::string _before;
};

// The opener runs on its own; its record appears at once (it is renamed into place).
std::optional<std::string> WaitForFile(const fs::path& file) {
    for (int i = 0; i < 500; ++i) {
        if (std::ifstream in(file); in) return std::string(std::istreambuf_iterator<char>(in), {});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

TEST(ApplicationDesktopTest, TheAddressReachesTheOpenerAsOneArgumentWithNoShellBetween) {
    engine::Log::SetConsoleOutput(false);
    testing_support::TempFolder bin;
    fs::path record = bin / "arguments";
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << ".part'\n"
               << "mv '" << record.string() << ".part' '" << record.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms(0755));
    ScopedPath path(bin.Path());
    engine::Engine engine(std::make_unique<DesktopBackend>());

    const std::string url = "https://example.org/?q=$(touch${IFS}pwned)&a='b'\"c;`id`|x";
    ASSERT_TRUE(Application::OpenUrl(url));
    auto arguments = WaitForFile(record);
    ASSERT_TRUE(arguments) << "the opener never ran";
    EXPECT_EQ(*arguments, "1\nhttps://example.org/?q=%24%28touch%24%7BIFS%7Dpwned%29&a=%27b%27%22c%3B%60id%60%7Cx\n");
    EXPECT_THAT(Application::OpenedUrls(), IsEmpty());  // only headless runs record
}

TEST(ApplicationDesktopTest, AMissingOpenerIsAnErrorNotACrash) {
    engine::Log::SetConsoleOutput(false);
    engine::Log::ClearRecords();
    testing_support::TempFolder empty;
    std::string before = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", empty.Path().c_str(), 1);
    engine::Engine engine(std::make_unique<DesktopBackend>());
    bool opened = Application::OpenUrl("https://example.org");
    setenv("PATH", before.c_str(), 1);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(engine::Log::Contains("xdg-open could not be started", engine::LogLevel::Error));
}

}  // namespace
