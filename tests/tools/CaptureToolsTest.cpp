// The capture tools: C saves the screen as a time-stamped PNG next to the data folder,
// and renders an icon camera into a PNG file of a set name.
//
// Headless runs have no GPU: a screen capture is the screen camera's background colour,
// and a render texture reads back as its camera's background, at the real sizes.

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/core/Clock.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/ObjectIconCreator.h"
#include "tools/ScreenShotManager.h"

using engine::Clock;
using engine::Color;
using engine::Key;
using engine::SceneObject;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class CaptureToolsTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        previousDataPath = engine::Application::PersistentDataPath();
        // Icons are written inside the working folder: the test's own folder.
        previousWorkingFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        // Captures land in the folder above the data folder: the test's own folder.
        engine::Application::SetPersistentDataPath(folder / "data");
        Clock::SetNow(Clock::Ticks(2024, 3, 3, 9, 5, 7));
        Backend().SetScreenSize({90, 160});
        Step();  // the backend's size reaches the screen
    }
    void TearDown() override {
        std::filesystem::current_path(previousWorkingFolder);
        HeadlessTest::TearDown();
        Clock::UseDeviceClock();
        engine::Application::SetPersistentDataPath(previousDataPath);
    }

    void Build(const std::string& json) {
        engine::BuildSceneFile(folder.Write("Scene.json", json), engine::Scenes::Active(), folder.Path());
    }
    void BuildScreenShotManager() { Build(R"({"objects": [{"name": "Screenshots", "components": [{"type": "ScreenShotManager"}]}]})"); }
    // A camera with a blue background that writes its icon to `iconName`.
    void BuildIconCamera(const std::string& iconName, float aspect = 0) {
        Build(fmt::format(R"({{"objects": [{{"name": "Icon camera", "components": [
            {{"type": "Camera", "backgroundColor": "#0000ff"}},
            {{"type": "ObjectIconCreator", "_iconName": "{0}"}}]}}]}})",
                          iconName));
        if (aspect > 0) SceneObject::Find("Icon camera")->GetComponent<engine::Camera>()->SetAspect(aspect);
    }
    void PressC() {
        Script().KeyPress(Key::C);
        Step();
    }
    // The PNG files in the test's folder, by name.
    std::vector<std::string> PngFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::size_t CountLogged(std::string_view text) {
        std::size_t count = 0;
        for (const auto& record : engine::Log::Records()) count += record.text == text;
        return count;
    }

    testing_support::TempFolder folder;
    std::filesystem::path previousDataPath;
    std::filesystem::path previousWorkingFolder;
};

// ---- Screen captures

TEST_F(CaptureToolsTest, OnePressOfCSavesOneScreenNamedAfterTheLocalTime) {
    BuildScreenShotManager();
    Step();
    EXPECT_TRUE(Logged((folder / "data").string(), engine::LogLevel::Info));  // where the data lives, at start

    PressC();
    EXPECT_THAT(PngFiles(), ElementsAre("Screenshot_20240303_90507.png"));
    EXPECT_EQ(CountLogged("Screen Shot Captured"), 1u);
    const auto image = engine::Texture::FromPngFile((folder / "Screenshot_20240303_90507.png").string());
    EXPECT_EQ(image->Width(), 90);  // the screen's own size
    EXPECT_EQ(image->Height(), 160);

    StepFrames(5);  // the key is held, then released: no more captures
    EXPECT_EQ(CountLogged("Screen Shot Captured"), 1u);
    EXPECT_EQ(PngFiles().size(), 1u);
}

TEST_F(CaptureToolsTest, TheFileNameHasAnUnpaddedHourAndEverythingElsePadded) {
    struct Case {
        int year, month, day, hour, minute, second;
        const char* name;
    };
    const Case cases[] = {
        {2024, 3, 3, 9, 5, 7, "Screenshot_20240303_90507.png"},
        {2024, 12, 1, 0, 0, 0, "Screenshot_20241201_00000.png"},
        {2030, 1, 9, 23, 59, 9, "Screenshot_20300109_235909.png"},
        {999, 10, 31, 10, 10, 10, "Screenshot_09991031_101010.png"},
    };
    BuildScreenShotManager();
    for (const Case& c : cases) {
        Clock::SetNow(Clock::Ticks(c.year, c.month, c.day, c.hour, c.minute, c.second) + Clock::TicksPerSecond / 2);
        PressC();
        EXPECT_TRUE(std::filesystem::exists(folder / c.name)) << c.name;
        Step();  // the key comes up
    }
    EXPECT_EQ(PngFiles().size(), std::size(cases));
}

TEST_F(CaptureToolsTest, PressesInOneSecondShareAFileAndLaterOnesGetTheirOwn) {
    BuildScreenShotManager();
    PressC();
    Step();
    Clock::SetNow(Clock::Ticks(2024, 3, 3, 9, 5, 7) + Clock::TicksPerSecond * 9 / 10);
    PressC();
    Step();
    EXPECT_THAT(PngFiles(), ElementsAre("Screenshot_20240303_90507.png"));  // written twice
    EXPECT_EQ(CountLogged("Screen Shot Captured"), 2u);

    Clock::SetNow(Clock::Ticks(2024, 3, 3, 9, 5, 8));
    PressC();
    EXPECT_THAT(PngFiles(), ElementsAre("Screenshot_20240303_90507.png", "Screenshot_20240303_90508.png"));
}

TEST_F(CaptureToolsTest, ADataFolderGivenWithATrailingSlashHasTheSameFolderAbove) {
    engine::Application::SetPersistentDataPath((folder / "data").string() + "/");
    BuildScreenShotManager();
    PressC();
    EXPECT_THAT(PngFiles(), ElementsAre("Screenshot_20240303_90507.png"));
}

// ---- Icons

TEST_F(CaptureToolsTest, TheIconIsTheCamerasViewAtItsHeightAndAspect) {
    struct Case {
        engine::Vector2Int screen;
        float aspect;  // 0: the screen's
        int width, height;
    };
    const Case cases[] = {
        {{1920, 1080}, 0, 1920, 1080},
        {{1000, 1080}, 16.0f / 9.0f, 1920, 1080},  // a 16:9 camera of 1080 pixels height
        {{300, 200}, 1, 200, 200},
        {{100, 64}, 1.55f, 99, 64},  // the width is cut, not rounded: 99.2
    };
    for (const Case& c : cases) {
        RestartEngine();
        Backend().SetScreenSize(c.screen);
        Step();
        const auto file = folder / "icon.png";
        BuildIconCamera("icon.png", c.aspect);
        PressC();
        const std::string what = fmt::format("{}x{} at aspect {}", c.screen.x, c.screen.y, c.aspect);
        ASSERT_TRUE(std::filesystem::exists(file)) << what;
        const auto icon = engine::Texture::FromPngFile(file.string());
        EXPECT_EQ(icon->Width(), c.width) << what;
        EXPECT_EQ(icon->Height(), c.height) << what;
        EXPECT_EQ(icon->GetPixel(c.width / 2, c.height / 2), (Color{0, 0, 1, 1})) << what;
        std::filesystem::remove(file);
    }
}

TEST_F(CaptureToolsTest, AnIconReplacesAnOldFileAndLeavesTheCameraDrawingToTheScreen) {
    const auto file = folder / "shop" / "ball.png";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "an older icon";
    BuildIconCamera("shop/ball.png");
    PressC();
    const auto icon = engine::Texture::FromPngFile(file.string());  // a PNG again
    EXPECT_EQ(icon->Width(), 90);
    EXPECT_EQ(icon->Height(), 160);
    const auto* camera = SceneObject::Find("Icon camera")->GetComponent<engine::Camera>();
    EXPECT_EQ(camera->TargetTexture(), nullptr);
    EXPECT_EQ(engine::RenderTexture::Active(), nullptr);
    EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(CaptureToolsTest, AnIconThatCannotBeWrittenIsAnErrorAndTheSceneGoesOn) {
    const auto file = folder / "no such folder" / "icon.png";
    BuildIconCamera("no such folder/icon.png");
    PressC();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(ErrorCount(), 1u);
    EXPECT_TRUE(Logged("Cannot write the icon file 'no such folder/icon.png'", engine::LogLevel::Error));

    // The camera is back on the screen and the next press tries again.
    StepFrames(3);
    EXPECT_EQ(SceneObject::Find("Icon camera")->GetComponent<engine::Camera>()->TargetTexture(), nullptr);
    PressC();
    EXPECT_EQ(ErrorCount(), 2u);
}

TEST_F(CaptureToolsTest, AnIconCreatorWithoutACameraLogsAnError) {
    Build(R"({"objects": [{"name": "Loose", "components": [{"type": "ObjectIconCreator", "_iconName": "loose.png"}]}]})");
    PressC();
    EXPECT_TRUE(Logged("ObjectIconCreator on 'Loose' has no camera", engine::LogLevel::Error));
    EXPECT_EQ(ErrorCount(), 1u);
    EXPECT_FALSE(std::filesystem::exists("loose.png"));
}

TEST_F(CaptureToolsTest, OnePressMakesBothAScreenshotAndAnIcon) {
    BuildScreenShotManager();
    BuildIconCamera("icon.png");
    PressC();
    EXPECT_THAT(PngFiles(), ElementsAre("Screenshot_20240303_90507.png", "icon.png"));
}

// A scene file names the icon: it can write inside the working folder and nowhere else.
TEST_F(CaptureToolsTest, AnIconNameThatLeadsOutOfTheWorkingFolderIsRefused) {
    testing_support::TempFolder outside;
    const std::string victim = (outside / "victim.txt").string();
    std::ofstream(victim) << "the user's own file";
    std::filesystem::create_directories(folder / "inside");
    std::filesystem::create_symlink(outside.Path(), folder / "linked");
    std::filesystem::create_symlink(victim, folder / "inside" / "icon.png");
    const std::string names[] = {
        victim,                                                    // absolute
        "../" + outside.Path().filename().string() + "/victim.txt",  // above the folder
        "inside/../../" + outside.Path().filename().string() + "/victim.txt",
        "linked/victim.txt",                                       // through a linked folder
        "inside/icon.png",                                         // a link in the file's place
        "",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        RestartEngine();
        engine::Log::ClearRecords();
        BuildIconCamera(name);
        PressC();
        EXPECT_EQ(ErrorCount(), 1u);
        EXPECT_TRUE(Logged("Cannot write the icon file", engine::LogLevel::Error));
        std::ifstream in(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's own file");
    }
}

}  // namespace
