// A run drawn at 60 frames a second while the game steps at 50: every frame is a new
// picture, and the ball rolls round the tube by an even amount each frame. Drawn straight
// from the physics steps, one frame in six would repeat the one before and the ball would
// stand still on it, then jump.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/render/Camera.h"
#include "run/Player.h"
#include "tests/e2e/GameSession.h"

namespace e2e {
namespace {

// The pixels that differ by more than a little between two pictures of one size.
int ChangedPixels(const engine::Texture& a, const engine::Texture& b) {
    int changed = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            engine::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 6.0f / 255.0f) ++changed;
        }
    return changed;
}

// The centre of the ball's light pixels (its highlight and stripes: bright, with red and
// blue in them, unlike the tube's cyan grid and the yellow coins) near where it rolls.
std::optional<engine::Vector2> BallIn(const engine::Texture& image, engine::Vector2 near) {
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = static_cast<int>(near.y) - 50; y <= static_cast<int>(near.y) + 50; ++y)
        for (int x = static_cast<int>(near.x) - 50; x <= static_cast<int>(near.x) + 50; ++x) {
            if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) continue;
            engine::Color c = image.GetPixel(x, y);
            if (c.r > 0.5f && c.b > 0.5f && c.r + c.g + c.b > 1.8f) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    if (count < 20) return std::nullopt;
    return engine::Vector2(static_cast<float>(sumX / count), static_cast<float>(sumY / count));
}

class SmoothMotionTest : public GameTest {};

TEST_F(SmoothMotionTest, EveryFrameOfARunIsNewAndTheBallRollsEvenly) {
    StartGame(true, {540, 960});
    if (!Running()) return;
    Click("PlayButton");
    // Steer round the tube at the full rate, so that the ball moves on the screen too.
    Script().KeyDown(engine::Key::Right);
    StepSeconds(1.5);

    std::vector<std::unique_ptr<engine::Texture>> frames;
    std::vector<engine::Vector2> ball;
    for (int i = 0; i < 120; ++i) {
        engine::Vector3 rolls = engine::Camera::Main()->WorldToScreenPoint(Level().Player()->GetTransform().Position());
        frames.push_back(Capture("frame"));
        std::optional<engine::Vector2> found = BallIn(*frames.back(), {rolls.x, rolls.y});
        ASSERT_TRUE(found) << "no ball near where it rolls in frame " << i;
        ball.push_back(*found);
    }
    ASSERT_TRUE(Level().Player()->Active) << "the run ended while it was being watched";

    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_GT(ChangedPixels(*frames[i - 1], *frames[i]), 20000) << "frame " << i << " repeats the one before";

    // The ball's way from frame to frame: each one near the median of its neighbours. A
    // frame drawn without its share of a step moves the ball by nothing or by two steps;
    // the margin leaves room for a burst of sparks or a coin beside the ball shifting the
    // centre of its light pixels by a few.
    std::vector<float> advance;
    for (std::size_t i = 1; i < ball.size(); ++i) advance.push_back(glm::length(ball[i] - ball[i - 1]));
    for (std::size_t i = 0; i < advance.size(); ++i) {
        std::size_t from = i < 6 ? 0 : i - 6, to = std::min(advance.size(), i + 7);
        std::vector<float> around(advance.begin() + static_cast<std::ptrdiff_t>(from), advance.begin() + static_cast<std::ptrdiff_t>(to));
        std::nth_element(around.begin(), around.begin() + static_cast<std::ptrdiff_t>(around.size() / 2), around.end());
        const float median = around[around.size() / 2];
        EXPECT_GT(median, 3.0f) << "the ball hardly moves on the screen";
        EXPECT_NEAR(advance[i], median, 0.45f * median) << "the ball's step in frame " << i + 1 << " is uneven";
    }
}

}  // namespace
}  // namespace e2e
