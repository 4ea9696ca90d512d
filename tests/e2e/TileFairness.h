#pragma once
// Whether a tile can be run through by a person: for each of its obstacle groups, from
// every angle at which the ball can be when the player first knows what that group asks,
// how long the player may keep the ball on its line before the turn must start, with the
// ball's own steering (its sweep closes a share of the gap to the drag each frame, the
// ball turns at a rate set by the sweep, physics steps and frames as the game runs them).
//
// The player knows what a group asks once the ball is past the group before it (the
// obstacles ahead have woken up long before); for a tile's first group that is the last
// group of the tile before, which lies `leadIn` units before this tile's start at the
// least, and the ball may be at any angle there. For a later group, the ball is at one of
// the angles at which it runs straight through the group before.
//
// The search: a grid of angles by sweeps for each frame, from the tile's end backwards,
// marks the states from which some steering gets the ball through the rest of the tile
// without touching an obstacle grown by a clearance (which also covers the grid's
// rounding). From each start the ball then rolls straight on, frame by frame, for as long
// as a way out remains; that time is the player's margin.
//
//   TileShape tile = ...;                  // boxes in the tile's frame, by group
//   auto margins = GroupMargins(tile, 40.0f, 9.0f, ball, settings);
//   margins[1].seconds                     // the least time to react before group 2

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace fairness {

// A solid box: its centre, unit axes and half size. It may turn about the tube's
// direction (+z) through `pivot` at `spinSpeed` degrees a second, once the ball's depth
// has reached `spinFromZ`.
struct Box {
    engine::Vector3 centre{0.0f};
    engine::Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    engine::Vector3 half{0.5f};
    engine::Vector2 pivot{0.0f};
    float spinSpeed = 0.0f;
    float spinFromZ = 0.0f;
};

struct Group {
    std::vector<Box> boxes;
    float nearZ = 0.0f;  // the boxes' extent along the tube
    float farZ = 0.0f;
};

// A tile in its own frame: its start at z 0, its groups in order along the tube.
struct TileShape {
    std::string name;
    float length = 0.0f;
    std::vector<Group> groups;
};

// Fills a group's extent from its boxes.
void Measure(Group& group);

struct BallModel {
    float track = 4.45f;        // distance of the ball's centre from the axis
    float radius = 0.5f;        // of its collider
    float maxSweep = 36.0f;     // the sweep's bound, pixels
    float maxRotateSpeed = 210.0f;
};

struct Settings {
    float frameTime = 1.0f / 60.0f;
    float physicsStep = 0.02f;
    float screenWidth = 360.0f;  // the sweep closes its gap more slowly on a narrower screen
    float clearance = 0.15f;     // units kept clear of every obstacle
    int angleBins = 600;      // 0.6 degrees: a full turn's physics step is a whole number of them
    float fullSweep = 0.995f;  // the largest sweep the search follows
};

struct GroupMargin {
    float seconds = 0.0f;        // the least margin over the starts; negative: no way through
    float worstAngle = 0.0f;     // degrees in the tile's frame, where the least margin starts
};

// The margin before each of the tile's groups at a forward speed of `speed` units a second.
std::vector<GroupMargin> GroupMargins(const TileShape& tile, float speed, float leadIn, const BallModel& ball,
                                      const Settings& settings);

// Whether the ball at `angle` degrees and depth `z` comes within `clearance` of the box as
// it stands when the ball's depth is `z` at `speed`.
bool Touches(const Box& box, float angle, float z, float speed, const BallModel& ball, float clearance);

}  // namespace fairness
