#pragma once
// TubeSurvey: what the bot sees of the tube ahead, read from the scene as it stands: the
// ball (its angle, depth, speed and collider), every obstacle collider of the streamer's
// tiles as a box placed as it will stand when the ball gets there, and the coins.
//
// What an obstacle will be is what a player reads off the screen: a small obstacle that
// has not woken up grows to full size about its own centre, so it is taken at full size;
// the sideways bend of the curved world is undone (at the ball's depth it is a few
// hundredths of a unit); a spinning obstacle keeps its rate and starts spinning once it has
// woken up.
//
// The parts of each tile are gathered once, when the tile first shows up in the streamer's
// list; each frame only reads their transforms, so a frame of the survey allocates nothing
// once its lists have grown to size.

#include <vector>

#include "bot/TubePlanner.h"
#include "level/Coin.h"
#include "level/LevelCreator.h"
#include "level/RotateAnimator.h"
#include "level/WakeUp.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Ref.h"
#include "run/CurvePositioner.h"
#include "run/Player.h"

namespace Bot {

class TubeSurvey {
public:
    // Reads the ball and what lies up to `distance` units ahead of it.
    void Read(const LevelCreator& level, const Game::Player& player, float distance);

    const BallState& Ball() const { return _ball; }
    const std::vector<Hazard>& Hazards() const { return _hazards; }
    const std::vector<Pickup>& Coins() const { return _coins; }

private:
    // One obstacle collider and the objects above it that change how it will stand.
    struct Part {
        engine::Ref<engine::Collider> collider;
        engine::Ref<WakeUp> grower;
        engine::Ref<RotateAnimator> spinner;
        engine::Ref<CurvePositioner> bender;
    };
    struct TileParts {
        engine::ObjectId tile;
        engine::Ref<engine::SceneObject> object;
        std::vector<Part> parts;
        std::vector<engine::Ref<Coin>> coins;
        bool seen = false;
    };

    void FollowTiles(const LevelCreator& level);
    static TileParts Gather(engine::SceneObject& tile);
    bool Describe(const Part& part, float distance, Hazard& hazard) const;

    BallState _ball;
    float _cameraZ = 0.0f;
    std::vector<TileParts> _tiles;
    std::vector<Hazard> _hazards;
    std::vector<Pickup> _coins;
};

}  // namespace Bot
