// The bot's plan of the ball's way around the tube: it keeps clear of every hazard where
// there is a way, goes through gaps and round spinning arms, takes coins only where that
// is safe, and knows when there is no way at all.

#include <gmock/gmock.h>

#include <cmath>

#include "bot/TubePlanner.h"

namespace {

using Bot::BallState;
using Bot::Hazard;
using Bot::Pickup;
using Bot::TubePlanner;

constexpr float TUBE_RADIUS = 5.0f;

engine::Vector3 Polar(float angle, float radius, float z) {
    const float a = angle * engine::math::Deg2Rad;
    return {radius * std::cos(a), radius * std::sin(a), z};
}

// A box standing on the wall at `angle`, `across` wide along the wall, `height` toward the axis.
Hazard Block(float angle, float z, float across = 1.6f, float height = 1.6f) {
    Hazard hazard;
    hazard.centre = Polar(angle, TUBE_RADIUS - height / 2.0f, z);
    const float a = angle * engine::math::Deg2Rad;
    hazard.axes[0] = {-std::sin(a), std::cos(a), 0.0f};  // along the wall
    hazard.axes[1] = {-std::cos(a), -std::sin(a), 0.0f};  // toward the axis
    hazard.axes[2] = {0.0f, 0.0f, 1.0f};
    hazard.halfSize = {across / 2.0f, height / 2.0f, 0.4f};
    return hazard;
}

// Bars along the wall from `from` to `to` degrees (counter-clockwise): a ring with a gap.
std::vector<Hazard> Ring(float from, float to, float z) {
    std::vector<Hazard> bars;
    const float span = std::fmod(to - from + 360.0f, 360.0f);
    const int count = static_cast<int>(std::ceil(span / 30.0f));
    const float arc = span / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float length = 2.0f * 4.6f * std::sin(arc * engine::math::Deg2Rad / 2.0f) + 0.25f;
        Hazard bar = Block(from + arc * (static_cast<float>(i) + 0.5f), z, length, 0.7f);
        bars.push_back(bar);
    }
    return bars;
}

// An arm from near the axis out to the wall at `angle`, spinning about the axis.
Hazard Arm(float angle, float z, float spin) {
    Hazard hazard;
    hazard.centre = Polar(angle, 2.95f, z);
    const float a = angle * engine::math::Deg2Rad;
    hazard.axes[0] = {std::cos(a), std::sin(a), 0.0f};
    hazard.axes[1] = {-std::sin(a), std::cos(a), 0.0f};
    hazard.axes[2] = {0.0f, 0.0f, 1.0f};
    hazard.halfSize = {2.05f, 0.5f, 0.4f};
    hazard.spinSpeed = spin;
    return hazard;
}

// Flies the ball along the plan at its speed, in small steps, and says whether it touches
// any hazard (as each stands then) on the way.
bool TouchesOnTheWay(const TubePlanner& planner, const BallState& ball, const std::vector<Hazard>& hazards) {
    for (float t = 0.0f; t <= planner.GetSettings().horizon; t += 0.005f)
        for (const Hazard& hazard : hazards)
            if (TubePlanner::Touches(TubePlanner::At(hazard, t), planner.AngleAhead(t), ball.z + ball.speed * t, ball, 0.0f))
                return true;
    return false;
}

// The plan's angle when the ball reaches depth `z`.
float AngleAt(const TubePlanner& planner, const BallState& ball, float z) { return planner.AngleAhead((z - ball.z) / ball.speed); }

float Apart(float a, float b) { return std::abs(engine::math::DeltaAngle(a, b)); }

TEST(TubePlannerTest, AnOpenTubeKeepsTheBallWhereItIs) {
    TubePlanner planner;
    const BallState ball{270.0f, 0.0f, 16.0f};
    planner.Solve(ball, {}, {}, {});
    EXPECT_TRUE(planner.Safe());
    EXPECT_EQ(planner.ClearTime(), planner.GetSettings().horizon);
    for (float t : {0.1f, 1.0f, 2.0f}) EXPECT_LT(Apart(planner.AngleAhead(t), 270.0f), 1.1f) << t;
}

TEST(TubePlannerTest, WhereThereIsAWayThePlanTakesItClearOfEveryHazard) {
    struct Case {
        const char* what;
        BallState ball;
        float sweep;  // the steering's now, a fraction of the full sweep
        std::vector<Hazard> hazards;
    };
    std::vector<Hazard> slalom = {Block(270, 12), Block(180, 12), Block(0, 24), Block(90, 24)};
    std::vector<Hazard> gates = Ring(315, 225, 15);  // a gap at the bottom
    for (const Hazard& bar : Ring(180, 90, 30)) gates.push_back(bar);  // then one 135 degrees round
    const Case cases[] = {
        {"a block in the ball's way", {270, 0, 16}, 0.0f, {Block(270, 15)}},
        {"a block in the way, the ball turning toward it", {250, 0, 16}, 0.85f, {Block(270, 8)}},
        {"a ring with its gap at the top", {270, 0, 16}, 0.0f, Ring(135, 45, 30)},
        {"a narrow gap straight ahead, the ball turning away", {270, 0, 20}, -0.85f, Ring(300, 240, 20)},
        {"crates, then spikes a quarter turn away", {270, 0, 20}, 0.0f, slalom},
        {"two gates whose gaps are 135 degrees apart", {270, 0, 24}, 0.0f, gates},
        {"the same faster", {270, 0, 32}, 0.0f, gates},
        {"two arms turning about the axis", {270, 0, 16}, 0.0f, {Arm(240, 16, 55), Arm(60, 16, 55)}},
        {"three arms turning the other way, fast", {90, 0, 20}, 0.0f, {Arm(0, 20, -85), Arm(120, 20, -85), Arm(240, 20, -85)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TubePlanner planner;
        Bot::Steering steering;
        steering.sweep = c.sweep;
        planner.Solve(c.ball, steering, c.hazards, {});
        EXPECT_TRUE(planner.Safe());
        EXPECT_FALSE(TouchesOnTheWay(planner, c.ball, c.hazards));
    }
}

TEST(TubePlannerTest, TheBallGoesThroughTheGapOfARing) {
    TubePlanner planner;
    const BallState ball{270.0f, 0.0f, 16.0f};
    planner.Solve(ball, {}, Ring(135, 45, 24), {});
    ASSERT_TRUE(planner.Safe());
    EXPECT_LT(Apart(AngleAt(planner, ball, 24.0f), 90.0f), 30.0f);
}

TEST(TubePlannerTest, AClosedRingHasNoWayAndThePlanSaysWhenItIsReached) {
    TubePlanner planner;
    const BallState ball{270.0f, 0.0f, 16.0f};
    std::vector<Hazard> ring = Ring(0, 359.9f, 16);
    planner.Solve(ball, {}, ring, {});
    EXPECT_FALSE(planner.Safe());
    // The ball meets the ring's near face (less its own radius and the margin) after 0.9 s or so.
    EXPECT_NEAR(planner.ClearTime(), (16.0f - 0.4f - ball.radius - planner.GetSettings().margin) / 16.0f, 0.05f);
}

TEST(TubePlannerTest, ACoinIsTakenWhereItIsSafeAndLeftWhereItIsNot) {
    const BallState ball{270.0f, 0.0f, 16.0f};
    const std::vector<Pickup> coin = {{320.0f, 16.0f}};
    TubePlanner planner;
    planner.Solve(ball, {}, {}, coin);
    const float reach = planner.GetSettings().coinReach / ball.track * engine::math::Rad2Deg;
    EXPECT_LE(Apart(AngleAt(planner, ball, 16.0f), 320.0f), reach) << "the ball turns for an open coin";

    const std::vector<Hazard> guard = {Block(320, 16.5f, 2.4f)};
    planner.Solve(ball, {}, guard, coin);
    EXPECT_TRUE(planner.Safe());
    EXPECT_FALSE(TouchesOnTheWay(planner, ball, guard)) << "a coin in front of a block is not worth the block";
}

}  // namespace
