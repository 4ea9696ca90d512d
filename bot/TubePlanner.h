#pragma once
// TubePlanner: where the ball should be around the tube over the next seconds. It knows
// nothing of scenes: it is given the ball (its angle about the axis, its depth, its forward
// speed), the hazards ahead as boxes (some of them spinning about the tube's axis or their
// own centre) and the coins ahead, and it plans the ball's angle for each step of a short
// horizon.
//
// The plan is a search over a grid of angle bins by time steps. A cell is blocked when the
// ball at that angle, during that step's stretch of depth, would touch a hazard grown by a
// safety margin (hazards are placed and turned as they will stand at that time); a wider
// margin marks cells as "close" and costs a little, so the ball goes through the middle of
// a gap. The ball has a turn rate as well as an angle, and its steering cannot change the
// rate at once: a state is a bin and a rate (a whole number of bins a step, up to the
// planned top rate), and each step the rate moves by at most one. Turning costs a little,
// changing the rate a little more, a coin's cells give a bonus. Every state's value is the
// best it leads to; a blocked cell is worth less the sooner it comes, so with no way out
// the ball still takes the one that lasts longest and replanning may find more.
//
// That search lets the rate change by a level a step, which is quicker than the steering
// follows at high rates (it closes a share of the gap to the command each frame). So the
// first half second is played out exactly instead: a set of commands (one for a while,
// then another) is rolled out frame by frame through the steering's smoothing, each ending
// on the search's value of where it got to, and the best one gives the next frame's
// command. The plan is that roll-out, then the search's way on from its end.
//
//   TubePlanner planner;
//   planner.Solve(ball, steering, hazards, coins);
//   float command = planner.Command();       // the sweep to ask for next frame, -1 to 1
//   float angle = planner.AngleAhead(0.5f);  // degrees, where the plan has the ball then

#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace Bot {

// A solid box, as the physics sees it: its centre, its unit axes and its half size along
// each. It may spin about the tube's axis direction (+z) through `pivot`, at `spinSpeed`
// degrees a second (positive toward larger angles), starting `spinDelay` seconds from now.
struct Hazard {
    engine::Vector3 centre{0.0f};
    engine::Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    engine::Vector3 halfSize{0.5f};
    engine::Vector2 pivot{0.0f};
    float spinSpeed = 0.0f;
    float spinDelay = 0.0f;
};

// A coin ahead: its angle about the axis (degrees) and its depth.
struct Pickup {
    float angle = 0.0f;
    float z = 0.0f;
};

struct BallState {
    float angle = 270.0f;  // degrees from +x toward +y
    float z = 0.0f;
    float speed = 16.0f;   // forward, units a second
    float track = 4.45f;   // distance of the ball's centre from the axis
    float radius = 0.5f;   // of its collider
};

// How the ball's steering answers: each frame the sweep moves toward the command (both as
// fractions of the full sweep, -1 to 1) by `smoothing` of the gap, and the ball turns at
// `maxRate` times the sweep, degrees a second (positive toward larger angles).
struct Steering {
    float sweep = 0.0f;
    float maxRate = 210.0f;
    float smoothing = 0.132f;
    float frameTime = 1.0f / 60.0f;
};

class TubePlanner {
public:
    struct Settings {
        int bins = 180;            // around the tube (2 degrees each)
        float step = 1.0f / 30.0f;  // seconds per time step: one bin a step is 60 degrees a second
        float horizon = 2.0f;      // seconds planned ahead
        int topRate = 3;           // bins a step the plan may turn at (180 degrees a second), at most 7
        float margin = 0.12f;      // units kept clear of every hazard
        float closeMargin = 0.75f;  // units within which a cell counts as close
        float closeCost = 1.5f;
        float turnCost = 0.02f;    // per bin moved
        float rateCost = 0.05f;    // per change of the rate
        float coinBonus = 4.0f;
        float coinReach = 1.1f;    // units from a coin's centre that take it
        int rolloutSteps = 15;     // steps played out exactly
    };

    TubePlanner() : TubePlanner(Settings{}) {}
    explicit TubePlanner(Settings settings);

    // Plans from the ball's state and its steering's. The hazards and coins are read during
    // the call only.
    void Solve(const BallState& ball, const Steering& steering, const std::vector<Hazard>& hazards,
               const std::vector<Pickup>& coins);

    // The command for the next frame: the sweep to ask for, as a fraction of the full one.
    float Command() const { return _command; }
    // The planned angle `seconds` from now (degrees in [0, 360)), between the plan's steps
    // by the shorter way round.
    float AngleAhead(float seconds) const;
    // The roll-out's frames as planned: the command given in each (frame 0 is the next
    // frame, whose command is Command()) and the ball's angle (degrees, not wrapped) and
    // sweep after it. None past the roll-out, or past a touch.
    struct PlannedFrame {
        float command = 0.0f;
        float angle = 0.0f;
        float sweep = 0.0f;
    };
    std::optional<PlannedFrame> FrameAhead(int frames) const;
    // Whether the plan reaches the horizon without touching a hazard.
    bool Safe() const { return _safe; }
    // Seconds until the plan's first touch (the horizon when it is safe).
    float ClearTime() const { return _clearTime; }
    const Settings& GetSettings() const { return _settings; }

    // The hazard as it will stand `seconds` from now (turned by its spin).
    static Hazard At(const Hazard& hazard, float seconds);
    // Whether the ball at `angle` and depth `z` touches the box grown by `margin`.
    static bool Touches(const Hazard& hazard, float angle, float z, const BallState& ball, float margin);

private:
    enum Cell : unsigned char { Open = 0, Close = 1, Blocked = 2 };
    int Bin(float angle) const;
    int Rates() const { return 2 * _settings.topRate + 1; }
    float BinAngle(int bin) const;
    unsigned char& CellAt(int step, int bin) { return _cells[static_cast<std::size_t>(step * _settings.bins + bin)]; }
    // A row of values has the top rate's bins again at each end (copies of the other end's),
    // so that a turn reads its neighbour without wrapping the index.
    int RowStride() const { return _settings.bins + 2 * _settings.topRate; }
    float& ValueAt(int step, int bin, int rate) {
        return _values[static_cast<std::size_t>((step * Rates() + rate + _settings.topRate) * RowStride() + _settings.topRate + bin)];
    }
    float& BonusAt(int step, int bin) { return _bonus[static_cast<std::size_t>(step * _settings.bins + bin)]; }
    // Bins of a row as at most two runs [begin, end) that do not wrap.
    struct BinRuns {
        int runs[2][2] = {{0, 0}, {0, 0}};
    };
    static BinRuns RunsFrom(int first, int count, int bins);
    BinRuns ReachRuns(int step) const;
    void Clear();
    void PlaceBins(float track);
    void FindReach(const BallState& ball, const Steering& steering);
    int ReachAt(int step) const;
    bool Reachable(int step, int bin) const;
    void MarkHazard(const Hazard& hazard, const BallState& ball);
    void MarkCoin(const Pickup& coin, const BallState& ball);
    void Evaluate();
    float Next(int step, int bin, int rate, int next);
    // Where a roll-out stands at the start of a step: the ball's angle (degrees, not
    // wrapped) and sweep, the value gathered, its bin and rate.
    struct RollState {
        float angle = 0.0f;
        float sweep = 0.0f;
        float value = 0.0f;
        int bin = 0;
        int rate = 0;
    };
    RollState RollStart(const BallState& ball, const Steering& steering) const;
    void CountFrames(const Steering& steering);
    void EndStep(float angle, float sweep, int& bin, int& rate, float& value, const Steering& steering) const;
    bool RollStep(RollState& state, int step, float command, const Steering& steering, bool record);
    // Roll-outs played side by side: each lane a roll-out's state, its command, whether it
    // has met no blocked cell yet, and (once played, or blocked) its value.
    static constexpr int MAX_LANES = 7 * (1 + 3 * 6);
    struct Lanes {
        int count = 0;
        float angle[MAX_LANES];
        float sweep[MAX_LANES];
        float value[MAX_LANES];
        float command[MAX_LANES];
        float values[MAX_LANES];
        int bin[MAX_LANES];
        int rate[MAX_LANES];
        bool alive[MAX_LANES];
    };
    bool QuickStepEnds(const Steering& steering) const;
    void StepLanes(Lanes& lanes, int step, const Steering& steering, bool quick);
    // One roll-out: `first` for `switchAt` steps, then `then`. Its value; with `record`, its
    // angles go into the path and its end state into the arguments that follow.
    float Rollout(const BallState& ball, const Steering& steering, float first, int switchAt, float then, bool record,
                  int* endBin = nullptr, int* endRate = nullptr);
    void ChooseCommand(const BallState& ball, const Steering& steering);
    void TracePath(int fromStep, int bin, int rate);
    void CheckPath();

    Settings _settings;
    int _steps = 0;
    std::vector<unsigned char> _cells;
    std::vector<float> _values;
    std::vector<float> _bonus;
    std::vector<float> _binX, _binY;          // the ball's centre at each bin's angle
    int _markedFrom = 0, _markedTo = -1;      // the rows of cells marked (none when from > to)
    int _coinsFrom = 0, _coinsTo = -1;        // the rows with a coin's bonus
    float _binsTrack = -1.0f;                 // the distance from the axis they are for
    int _centreBin = 0;                       // the ball's bin now
    int _rolloutReach = 0;                    // bins either way the roll-out can turn it
    float _rollStartAngle = 0.0f;             // the size of the ball's angle, degrees
    float _rolloutDegrees = 0.0f;             // and how far the roll-out can turn it
    std::vector<int> _stepFrames;  // frames in each step of a roll-out
    std::vector<float> _path;  // the planned angle at the start of each step, degrees
    std::vector<PlannedFrame> _frames;  // the chosen roll-out, frame by frame
    float _command = 0.0f;
    bool _safe = true;
    float _clearTime = 0.0f;
};

}  // namespace Bot
