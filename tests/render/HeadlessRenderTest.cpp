// Without a GPU (headless runs) drawing is skipped, but captures and render textures
// still give images of the right size, in the background colour.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"

namespace {

class HeadlessRenderTest : public testing_support::HeadlessTest {
protected:
    testing_support::TempFolder folder;
};

TEST_F(HeadlessRenderTest, AScreenCaptureIsWrittenAtTheEndOfTheFrameAtTheScreensSize) {
    // The expected colours rest on nothing being drawn, so the test stops here if there is a GPU.
    ASSERT_FALSE(engine::RenderModule::Current()->HasGpu());
    Backend().SetScreenSize({90, 160});
    auto& camera = engine::SceneObject::Create("Camera").AddComponent<engine::Camera>();
    camera.SetBackgroundColor({0, 1, 0, 1});
    auto file = (folder / "shot.png").string();
    // This only queues the capture: one is pending and no file exists until Step completes a
    // frame.
    engine::ScreenCapture::CaptureScreenshot(file);
    EXPECT_EQ(engine::ScreenCapture::PendingCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(file));
    Step();
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(engine::ScreenCapture::PendingCount(), 0);
    auto image = engine::Texture::FromPngFile(file);
    EXPECT_EQ(image->Width(), 90);
    EXPECT_EQ(image->Height(), 160);
    // The middle of the 90 x 160 image. Channels of 0 and 1 survive 8-bit PNG storage unchanged,
    // so an exact comparison works.
    EXPECT_EQ(image->GetPixel(45, 80), (engine::Color{0, 1, 0, 1}));

    // A file that cannot be written is an error in the log, and the game goes on.
    engine::ScreenCapture::CaptureScreenshot((folder / "no such folder" / "shot.png").string());
    // The folder is missing, so the write fails inside this step and is logged there. The further
    // Step below shows that frames still run afterwards.
    Step();
    EXPECT_TRUE(Logged("Screen capture: cannot write", engine::LogLevel::Error));
    Step();
}

TEST_F(HeadlessRenderTest, ARenderTextureReadsBackAsItsCamerasBackground) {
    auto& camera = engine::SceneObject::Create("Icon camera").AddComponent<engine::Camera>();
    camera.SetBackgroundColor({0, 0, 1, 1});
    engine::RenderTexture target(32, 16);
    camera.SetTargetTexture(&target);
    // Renders this camera directly, with no frame step, so the target is filled before it is read.
    camera.Render();
    // ReadPixels takes its pixels from the active render texture, so the target must be made
    // active first. It is cleared again afterwards because target is a local and ends with the
    // test.
    engine::RenderTexture::SetActive(&target);
    engine::Texture icon(32, 16);
    icon.ReadPixels({0, 0, 32, 16}, 0, 0);
    engine::RenderTexture::SetActive(nullptr);
    // The last pixel of a 32 x 16 image, so the background must have reached the far corner.
    EXPECT_EQ(icon.GetPixel(31, 15), (engine::Color{0, 0, 1, 1}));
    EXPECT_THROW(engine::RenderTexture(0, 16), engine::ArgumentOutOfRangeError);
    // The size is valid here; it is the third argument, 8, that is refused.
    EXPECT_THROW(engine::RenderTexture(16, 16, 8), engine::ArgumentOutOfRangeError);
}

}  // namespace
