/*
 * Runs a real engine on an offscreen window for each test and turns what it draws into pixels that
 * can be compared. SetUp builds the window backend, hands it to the engine and installs UI and
 * rendering; Frame then asks for a capture, runs one frame and loads the picture written. Pixel
 * turns a colour of that picture into whole numbers from 0 to 255. Everything that uses the engine
 * relies on SetUp having got an OpenGL context.
 */
#include "tests/render/GpuFixture.h"

#include <cmath>
#include <cstdlib>
#include <ostream>

#include "platform/core/Log.h"
#include "platform/loop/WindowBackend.h"
#include "platform/render/RenderModule.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiModule.h"

namespace testing_support {

// GoogleTest prints values through this operator, so a failed comparison shows the four channels.
std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

Rgba ToRgba(engine::Color color) {
    // Clamping comes first, so 1.2 gives 255 and not 306. Halves round up: 0.5 is 127.5 and
    // becomes 128.
    auto channel = [](float v) { return static_cast<int>(std::lround(engine::math::Clamp01(v) * 255.0f)); };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

bool Near(Rgba a, Rgba b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

void GpuTest::SetUp() {
    engine::Log::SetConsoleOutput(false);
    engine::Log::ClearRecords();
    // Set before the backend is made, since SDL picks its video driver when video starts. The
    // final 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::unique_ptr<engine::WindowBackend> backend;
    try {
        engine::WindowBackend::Settings settings;
        settings.width = Width;
        settings.height = Height;
        backend = std::make_unique<engine::WindowBackend>(settings);
    } catch (const engine::DisplayError& error) {
        // The skip returns from SetUp with _engine still null. The test body is not run, but
        // TearDown is, and resetting a null pointer does nothing.
        GTEST_SKIP() << "No OpenGL context can be made here, so nothing is drawn: " << error.what();
    }
    _engine = std::make_unique<engine::Engine>(std::move(backend));
    engine::InstallUi(*_engine);
    engine::InstallRendering(*_engine);
}

// Members are destroyed in reverse order, which would remove _folder before _engine. Resetting
// here ends the engine first.
void GpuTest::TearDown() { _engine.reset(); }

engine::Camera& GpuTest::MakeCamera(engine::Vector3 position, engine::Color background) {
    auto& object = engine::SceneObject::Create("Camera");
    object.SetTag("MainCamera");
    object.GetTransform().SetPosition(position);
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetBackgroundColor(background);
    return camera;
}

std::unique_ptr<engine::Texture> GpuTest::Plain(engine::Color color, int size) {
    auto texture = std::make_unique<engine::Texture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) texture->SetPixel(x, y, color);
    texture->Apply();
    return texture;
}

std::unique_ptr<engine::Texture> GpuTest::Frame() {
    auto file = (_folder / "frame.png").string();
    // The request has to come before RunFrame, as the file is written by the frame that follows
    // it. Each call reuses the same file name.
    engine::ScreenCapture::CaptureScreenshot(file);
    _engine->RunFrame(1.0 / 60.0);
    return engine::Texture::FromPngFile(file);
}

Rgba GpuTest::Pixel(const engine::Texture& image, int x, int y) { return ToRgba(image.GetPixel(x, y)); }

}  // namespace testing_support
