// Every tile the main scene's selector can offer can be run through by a person at every
// speed the ball reaches: before each obstacle group there is at least a quarter of a
// second between knowing what the group asks and having to start the turn, from any
// angle the tile before can leave the ball at, with the ball's own steering on the
// narrowest screen the game lays out.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "level/CycleTile.h"
#include "level/Layer.h"
#include "level/ObstacleGroup.h"
#include "level/RotateAnimator.h"
#include "level/ScoreBasedLevelCreatorTemplateSelector.h"
#include "level/WakeUp.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Lifetime.h"
#include "platform/time/Time.h"
#include "run/Player.h"
#include "tests/e2e/GameSession.h"
#include "tests/e2e/TileFairness.h"

namespace e2e {
namespace {

using fairness::BallModel;
using fairness::Box;
using fairness::GroupMargins;
using fairness::TileShape;

constexpr float REACTION_SECONDS = 0.25f;

// ---- A small fixture: rings of wall with one gap each.

// A ring of bars covering the wall but for a gap of `gap` degrees centred on `gapAt`.
fairness::Group Ring(float gapAt, float gap, float z) {
    fairness::Group group;
    const float radius = 4.58f, span = 360.0f - gap;
    const int count = static_cast<int>(std::lround(span / 40.0f));
    const float arc = span / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float angle = (gapAt + gap / 2.0f + arc * (static_cast<float>(i) + 0.5f)) * engine::math::Deg2Rad;
        const float length = 2.0f * radius * std::sin(arc * engine::math::Deg2Rad / 2.0f) + 0.25f;
        Box box;
        box.centre = {radius * std::cos(angle), radius * std::sin(angle), z};
        box.axes[0] = {-std::sin(angle), std::cos(angle), 0.0f};
        box.axes[1] = {std::cos(angle), std::sin(angle), 0.0f};
        box.half = {length * 0.48f, 0.3f, 0.4f};
        group.boxes.push_back(box);
    }
    fairness::Measure(group);
    return group;
}

TileShape TwoRings(float apart, float turn) {
    TileShape tile;
    tile.name = "TwoRings";
    tile.groups = {Ring(270.0f, 90.0f, 40.0f), Ring(270.0f + turn, 90.0f, 40.0f + apart)};
    tile.length = 50.0f + apart;
    return tile;
}

// Two gaps 135 degrees round and 17.7 units apart leave no time to react at 40 units a
// second (and too little at 16), though a ball that starts its turn in the first gap can
// make it; three times as far apart, the player has time. A second gap straight behind
// the first asks for nothing; one half a turn away right behind it has no way through.
TEST(TileFairness, TheTimeToReactBeforeASecondGapGrowsWithTheRoomAndShrinksWithTheTurnAndTheSpeed) {
    const BallModel ball;
    const fairness::Settings settings;
    struct Case {
        float speed, apart, turn, least, most;
    };
    const Case cases[] = {
        {40.0f, 17.7f, 135.0f, -1.0f, 0.0f},  // no way from the first gap's far side
        {16.0f, 17.7f, 135.0f, 0.0f, REACTION_SECONDS},
        {16.0f, 30.0f, 135.0f, REACTION_SECONDS, 10.0f},
        {40.0f, 53.0f, 135.0f, REACTION_SECONDS, 10.0f},
        {40.0f, 17.7f, 0.0f, 0.4f, 10.0f},
        {40.0f, 3.0f, 180.0f, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const auto margins = GroupMargins(TwoRings(c.apart, c.turn), c.speed, 40.0f, ball, settings);
        ASSERT_EQ(margins.size(), 2u);
        // The first ring is 80 units from where the ball is seen: time enough, unless the
        // tile as a whole has no way through.
        if (c.apart > 10.0f) {
            EXPECT_GE(margins[0].seconds, REACTION_SECONDS);
        }
        EXPECT_GE(margins[1].seconds, c.least) << c.speed << " units/s, " << c.apart << " apart, " << c.turn << " round";
        EXPECT_LT(margins[1].seconds, c.most) << c.speed << " units/s, " << c.apart << " apart, " << c.turn << " round";
    }
}

// A spinning bar is met where it stands when the ball gets there.
TEST(TileFairness, ASpinningBarIsMetWhereItHasTurnedTo) {
    const BallModel ball;
    Box bar;
    bar.centre = {0.0f, -3.0f, 20.0f};  // from near the axis down through the bottom of the tube
    bar.half = {0.3f, 2.1f, 0.4f};
    bar.spinSpeed = 90.0f;
    bar.spinFromZ = 20.0f;  // not turning yet
    EXPECT_TRUE(fairness::Touches(bar, 270.0f, 20.0f, 20.0f, ball, 0.0f));
    EXPECT_FALSE(fairness::Touches(bar, 0.0f, 20.0f, 20.0f, ball, 0.0f));
    // At 20 units a second the ball gets there one second after it starts: a quarter turn on.
    bar.spinFromZ = 0.0f;
    EXPECT_FALSE(fairness::Touches(bar, 270.0f, 20.0f, 20.0f, ball, 0.0f));
    EXPECT_TRUE(fairness::Touches(bar, 0.0f, 20.0f, 20.0f, ball, 0.0f));
}

// ---- The main scene's tiles.

class TileFairnessTest : public GameTest {
protected:
    // The tile as its obstacles stand once woken, in its own frame (start at z 0, not
    // turned).
    static TileShape ShapeOf(CycleTile& tile, const BallModel& ball) {
        engine::Transform& root = tile.GetTransform();
        const engine::Vector3 euler = root.LocalEulerAngles();
        root.SetLocalEulerAngles({euler.x, euler.y, 0.0f});
        for (WakeUp* grower : tile.Owner().GetComponentsInChildren<WakeUp>(true))
            grower->GetTransform().SetLocalScale(engine::Vector3(1.0f));
        const engine::Vector3 start = tile.Position();
        TileShape shape;
        shape.name = tile.Owner().Name();
        shape.length = tile.Size();
        std::vector<ObstacleGroup*> markers = tile.Owner().GetComponentsInChildren<ObstacleGroup>(true);
        std::stable_sort(markers.begin(), markers.end(), [](const ObstacleGroup* a, const ObstacleGroup* b) {
            return a->GetTransform().Position().z < b->GetTransform().Position().z;
        });
        for (ObstacleGroup* marker : markers) {
            fairness::Group group;
            for (auto* collider : marker->Owner().GetComponentsInChildren<engine::BoxCollider>(true)) {
                if (collider->Owner().Layer() != static_cast<int>(Layer::Obstacles) || collider->IsTrigger()) continue;
                const engine::Transform& at = collider->GetTransform();
                Box box;
                box.centre = collider->WorldCenter() - start;
                box.axes[0] = at.Right();
                box.axes[1] = at.Up();
                box.axes[2] = at.Forward();
                box.half = collider->WorldSize() * 0.5f;
                if (auto* spinner = collider->Owner().GetComponentInParent<RotateAnimator>(true)) {
                    const engine::Vector3 pivot = spinner->GetTransform().Position() - start;
                    box.pivot = {pivot.x, pivot.y};
                    box.spinSpeed = spinner->Speed();
                    // It wakes when the ball comes within reach, grows, then turns.
                    auto* grower = spinner->GetComponent<WakeUp>();
                    const float reach = grower ? grower->WakeUpDistance() : 0.0f;
                    box.spinFromZ = pivot.z - std::sqrt(std::max(0.0f, reach * reach - ball.track * ball.track));
                }
                group.boxes.push_back(box);
            }
            if (group.boxes.empty()) continue;
            fairness::Measure(group);
            shape.groups.push_back(group);
        }
        return shape;
    }

    // The ball's forward speeds over a run, as the ball itself steps them up: a ball of
    // the main scene's speed factor rolled on its own through all its speed steps, its
    // advance measured over each physics step it takes.
    std::vector<float> ForwardSpeeds(const Game::Player& player) {
        auto& rolling = engine::SceneObject::Create("SpeedProbe");
        auto& probe = rolling.AddComponent<Game::Player>();
        probe.timeRemaining = player.timeRemaining;
        probe.Active = true;
        const float step = engine::Time::FixedDeltaTime();
        std::map<float, int> held;  // speed: physics steps at it
        float z = rolling.GetTransform().Position().z, counter = probe.timeRemainingInitial;
        while (probe.timeRemainingInitial < 9000.0f) {
            Step();
            const float now = rolling.GetTransform().Position().z;
            if (probe.timeRemainingInitial == counter + 1.0f) held[std::round((now - z) / step * 10.0f) / 10.0f]++;  // to a tenth: the depth grows large
            z = now;
            counter = probe.timeRemainingInitial;
        }
        engine::Destroy(rolling);
        std::vector<float> speeds;
        for (const auto& [speed, steps] : held)
            if (steps >= 100) speeds.push_back(speed);
        return speeds;
    }
};

TEST_F(TileFairnessTest, EveryTileLeavesAQuarterSecondToReactAtEverySpeedItCanMeet) {
    StartGame();
    auto* selector = engine::SceneObject::FindObjectOfType<ScoreBasedLevelCreatorTemplateSelector>(true);
    ASSERT_NE(selector, nullptr);
    Game::Player& player = *Level().Player();
    BallModel ball;
    ball.track = glm::length(engine::Vector2(player.GetTransform().Position()));
    if (auto* collider = player.GetComponent<engine::SphereCollider>()) ball.radius = collider->WorldRadius();
    ball.maxSweep = player.MaxSweep();
    ball.maxRotateSpeed = player.MaxRotateSpeed();
    ASSERT_GT(ball.maxSweep, 0.0f);
    ASSERT_GT(ball.track, 4.0f);

    // The templates that some score offers. A rotation turns the whole tile, the arms of
    // its spinners with it, and every start angle is tried: one search in the tile's own
    // frame covers every rotation the tile is offered at.
    std::vector<CycleTile*> offered;
    for (const auto& ref : selector->Templates()) {
        CycleTile* tile = ref.Get();
        if (!tile || std::find(offered.begin(), offered.end(), tile) != offered.end()) continue;
        bool some = false;
        for (int score = 0; score < 1000 && !some; ++score) some = !tile->GetAnglesForScore(score).empty();
        if (some) offered.push_back(tile);
    }
    ASSERT_GE(offered.size(), 10u);
    std::vector<TileShape> shapes;
    for (CycleTile* tile : offered) shapes.push_back(ShapeOf(*tile, ball));

    // Where the player learns what a tile's first group asks: past the last group of the
    // tile before, which ends the nearer to its end the worse.
    float leadIn = std::numeric_limits<float>::max();
    for (const TileShape& shape : shapes)
        if (!shape.groups.empty()) leadIn = std::min(leadIn, shape.length - shape.groups.back().farZ);

    const std::vector<float> speeds = ForwardSpeeds(player);
    ASSERT_EQ(speeds.size(), 4u) << "the ball's speed steps: " << testing::PrintToString(speeds);

    std::ostringstream unfair;
    for (const TileShape& shape : shapes)
        for (float speed : speeds) {
            const auto margins = GroupMargins(shape, speed, leadIn, ball, fairness::Settings{});
            for (std::size_t g = 0; g < margins.size(); ++g)
                if (std::getenv("TILE_MARGINS")) std::printf("%-16s g%zu %4.0f: %.3f\n", shape.name.c_str(), g + 1, speed, margins[g].seconds);
            for (std::size_t g = 0; g < margins.size(); ++g)
                if (margins[g].seconds < REACTION_SECONDS)
                    unfair << "\n  " << shape.name << ", group " << g + 1 << " of " << margins.size() << ", at " << speed
                           << " units/s: " << margins[g].seconds << " s to react from " << margins[g].worstAngle
                           << " degrees";
        }
    EXPECT_EQ(unfair.str(), "") << "tiles that leave less than " << REACTION_SECONDS
                                << " s to react (the tile before ends " << leadIn << " units after its last group):";
}

}  // namespace
}  // namespace e2e
