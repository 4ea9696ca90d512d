#pragma once
// Tests that draw with real OpenGL: a fresh engine on the window backend per test, on
// SDL's offscreen driver (EGL, no display needed). Where no OpenGL context can be made
// the tests are skipped, with the reason.
//
//   TEST_F(GpuTest, Example) {
//       MakeCamera({0, 0, -10});
//       auto frame = Frame();                 // runs one frame, returns what it showed
//       EXPECT_EQ(Pixel(*frame, 120, 160), ...);
//   }

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Math.h"
#include "platform/loop/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

// 8-bit channels, for exact comparisons.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgba& c);
Rgba ToRgba(engine::Color color);
// Each channel within `tolerance` (of 255).
bool Near(Rgba a, Rgba b, int tolerance = 2);

class GpuTest : public ::testing::Test {
protected:
    static constexpr int Width = 240;
    static constexpr int Height = 320;

    void SetUp() override;
    void TearDown() override;

    engine::Engine& GetEngine() { return *_engine; }
    // A perspective camera (60 degrees) at `position` looking along +z, clearing to `background`.
    engine::Camera& MakeCamera(engine::Vector3 position, engine::Color background = engine::Color::Black());
    // A texture of one colour.
    std::unique_ptr<engine::Texture> Plain(engine::Color color, int size = 4);

    // Runs one frame and returns the screen as it was drawn (through a screen capture).
    std::unique_ptr<engine::Texture> Frame();
    static Rgba Pixel(const engine::Texture& image, int x, int y);

private:
    std::unique_ptr<engine::Engine> _engine;
    TempFolder _folder;
};

}  // namespace testing_support
