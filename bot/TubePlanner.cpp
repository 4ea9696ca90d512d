#include "bot/TubePlanner.h"

#include <algorithm>
#include <cmath>

// Where the processor has wider vectors than the baseline's, the loops marked so are built
// for them too and the wider form is chosen at start-up: the same operations, so the same
// numbers (no fused multiply-adds, which would round differently).
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define BOT_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define BOT_WIDE_VECTORS
#endif

namespace Bot {

namespace {

// The step number is added to this, so a hit at step 10 scores -990 and beats one at step 3, which
// scores -997. It has to stay far below any sum of costs and bonuses, or a path through a hazard
// could outscore a clear one.
constexpr float BLOCKED_VALUE = -1000.0f;

engine::Vector2 Turned(engine::Vector2 v, float degrees) {
    const float a = degrees * engine::math::Deg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

// Spin is about z only, so the z parts of the centre and axes pass through unchanged; MarkHazard
// relies on this when it works out the depth range once. The result keeps its spin fields, so pass
// the original hazard each time: turning a turned one would count the spin twice.
Hazard TubePlanner::At(const Hazard& hazard, float seconds) {
    // No turn happens before the delay is over: at 90 degrees a second with a delay of 0.5, the
    // box has turned 90 degrees at 1.5 seconds.
    const float spun = hazard.spinSpeed * std::max(0.0f, seconds - hazard.spinDelay);
    if (spun == 0.0f) return hazard;
    Hazard turned = hazard;
    engine::Vector2 centre = hazard.pivot + Turned(engine::Vector2(hazard.centre) - hazard.pivot, spun);
    turned.centre = {centre.x, centre.y, hazard.centre.z};
    for (int i = 0; i < 3; ++i) {
        engine::Vector2 axis = Turned(engine::Vector2(hazard.axes[i]), spun);
        turned.axes[i] = {axis.x, axis.y, hazard.axes[i].z};
    }
    return turned;
}

namespace {

// Half the box's length along the tube, whatever its tilt: each axis adds the z share of its half
// size.
float DepthExtent(const Hazard& hazard) {
    float extent = 0.0f;
    for (int i = 0; i < 3; ++i) extent += std::abs(hazard.axes[i].z) * hazard.halfSize[i];
    return extent;
}

// The farthest any point of the box lies from its centre across the tube (in x and y).
float SideExtent(const Hazard& hazard) {
    // Adding the three in-plane lengths gives an upper bound, so the angles MarkHazard skips
    // because of it really are out of reach.
    float extent = 0.0f;
    for (int i = 0; i < 3; ++i) extent += glm::length(engine::Vector2(hazard.axes[i])) * hazard.halfSize[i];
    return extent;
}

}  // namespace

TubePlanner::TubePlanner(Settings settings) : _settings(settings) {
    _settings.bins = std::max(8, _settings.bins);
    _settings.topRate = std::clamp(_settings.topRate, 1, 7);
    _steps = std::max(1, static_cast<int>(std::lround(_settings.horizon / _settings.step)));
    const auto cells = static_cast<std::size_t>((_steps + 1) * _settings.bins);
    _cells.assign(cells, Open);
    _values.assign(static_cast<std::size_t>((_steps + 1) * Rates() * RowStride()), 0.0f);
    _bonus.assign(cells, 0.0f);
    _binX.assign(static_cast<std::size_t>(_settings.bins), 0.0f);
    _binY.assign(static_cast<std::size_t>(_settings.bins), 0.0f);
    _path.assign(static_cast<std::size_t>(_steps + 1), 0.0f);
    _stepFrames.assign(static_cast<std::size_t>(std::min(_settings.rolloutSteps, _steps)), 0);
    // The roll-out's frames, at any frame time down to a thousandth of a second.
    _frames.reserve(static_cast<std::size_t>(std::ceil(static_cast<float>(_settings.rolloutSteps) * _settings.step / 1e-3f)) + 2);
}

namespace {

// std::lround and engine::math::Repeat, inline for the roll-outs' inner loop (the same
// results: a float plus a half is exact in a double).
int RoundToInt(float x) {
    const double d = x;
    // Both ways, then the one that applies: a choice, not a jump the processor must guess.
    const int up = static_cast<int>(d + 0.5), down = -static_cast<int>(0.5 - d);
    return d >= 0.0 ? up : down;
}

// std::floor and RoundToInt again, in forms the vectoriser takes: conversions to whole
// numbers and choices between them. They give the same results (checked for every float
// below 10^9 in size; FloorOf gives +0 for -0, a difference no bin sees), but only where
// the conversion to an int cannot overflow: FloorOf is for values below 2^31 in size,
// RoundedOf for values of an int's range less a half.
float FloorOf(float x) {
    const int truncated = static_cast<int>(x);
    return static_cast<float>(truncated - (static_cast<float>(truncated) > x ? 1 : 0));
}

int RoundedOf(float x) {
    // A float less its whole part is exact, so this rounds halves away from zero as the
    // double in RoundToInt does.
    const float size = std::abs(x);
    const int whole = static_cast<int>(size);
    const int rounded = whole + (size - static_cast<float>(whole) >= 0.5f ? 1 : 0);
    return x >= 0.0f ? rounded : -rounded;
}

float Wrapped(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }

// `value` wrapped into [0, count) for a value less than a count away from it: the same as
// ((value % count) + count) % count without a division, which the roll-outs cannot afford.
int WrapNear(int value, int count) {
    if (value < 0) return value + count;
    return value >= count ? value - count : value;
}

}  // namespace

int TubePlanner::Bin(float angle) const {
    const float binWidth = 360.0f / static_cast<float>(_settings.bins);
    const int bin = RoundToInt(Wrapped(angle, 360.0f) / binWidth);
    return WrapNear(bin, _settings.bins);  // the rounding may reach a whole turn
}

float TubePlanner::BinAngle(int bin) const { return 360.0f * static_cast<float>(bin) / static_cast<float>(_settings.bins); }

namespace {

// The squared distance from a point to the nearest point of the box.
float SquaredGap(const Hazard& hazard, const engine::Vector3& at) {
    const engine::Vector3 offset = at - hazard.centre;
    engine::Vector3 closest = hazard.centre;
    for (int i = 0; i < 3; ++i) {
        const float along = std::clamp(glm::dot(offset, hazard.axes[i]), -hazard.halfSize[i], hazard.halfSize[i]);
        closest += hazard.axes[i] * along;
    }
    const engine::Vector3 gap = at - closest;
    return glm::dot(gap, gap);
}

engine::Vector2 OnTrack(float angle, float track) {
    const float a = angle * engine::math::Deg2Rad;
    return {track * std::cos(a), track * std::sin(a)};
}

}  // namespace

bool TubePlanner::Touches(const Hazard& hazard, float angle, float z, const BallState& ball, float margin) {
    const float reach = ball.radius + margin;
    return SquaredGap(hazard, engine::Vector3(OnTrack(angle, ball.track), z)) <= reach * reach;
}

// Where the ball's centre is at each bin's angle, for its distance from the axis.
void TubePlanner::PlaceBins(float track) {
    if (track == _binsTrack) return;
    _binsTrack = track;
    for (int bin = 0; bin < _settings.bins; ++bin) {
        const engine::Vector2 at = OnTrack(BinAngle(bin), track);
        _binX[static_cast<std::size_t>(bin)] = at.x;
        _binY[static_cast<std::size_t>(bin)] = at.y;
    }
}

// How many bins either way the ball can be from where it starts, at `step`: the roll-out
// turns it at most at the steering's full rate, the search by up to the top rate a step.
void TubePlanner::FindReach(const BallState& ball, const Steering& steering) {
    _centreBin = Bin(ball.angle);
    const int rolled = std::min(_settings.rolloutSteps, _steps);
    const float frame = std::max(steering.frameTime, 1e-4f);
    const float frames = static_cast<float>(rolled) * _settings.step / frame + 2.0f;
    const float degrees = std::abs(steering.maxRate) * std::max(1.0f, std::abs(steering.sweep)) * frame * frames;
    _rollStartAngle = std::abs(ball.angle);
    _rolloutDegrees = degrees;
    const float binWidth = 360.0f / static_cast<float>(_settings.bins);
    // Rounding to bins on the way, and a bin more to be sure.
    const float rolledBins = std::min(degrees / binWidth + 3.0f, static_cast<float>(_settings.bins));
    _rolloutReach = static_cast<int>(std::ceil(rolledBins));
}

int TubePlanner::ReachAt(int step) const {
    const int rolled = std::min(_settings.rolloutSteps, _steps);
    const int beyond = std::max(0, step - rolled);
    return std::min(_settings.bins, _rolloutReach + _settings.topRate * beyond);
}

bool TubePlanner::Reachable(int step, int bin) const {
    const int half = ReachAt(step);
    if (2 * half + 1 >= _settings.bins) return true;
    int apart = std::abs(bin - _centreBin);
    apart = std::min(apart, _settings.bins - apart);
    return apart <= half;
}

void TubePlanner::Solve(const BallState& ball, const Steering& steering, const std::vector<Hazard>& hazards,
                        const std::vector<Pickup>& coins) {
    Clear();
    PlaceBins(ball.track);
    FindReach(ball, steering);
    for (const Hazard& hazard : hazards) MarkHazard(hazard, ball);
    for (const Pickup& coin : coins) MarkCoin(coin, ball);
    Evaluate();
    ChooseCommand(ball, steering);
    CheckPath();
}

// Only the rows the last plan marked have anything to clear.
void TubePlanner::Clear() {
    const auto bins = static_cast<std::ptrdiff_t>(_settings.bins);
    if (_markedFrom <= _markedTo)
        std::fill(_cells.begin() + _markedFrom * bins, _cells.begin() + (_markedTo + 1) * bins, Open);
    if (_coinsFrom <= _coinsTo)
        std::fill(_bonus.begin() + _coinsFrom * bins, _bonus.begin() + (_coinsTo + 1) * bins, 0.0f);
    _markedFrom = _coinsFrom = _steps;
    _markedTo = _coinsTo = -1;
}

// ---- Marking the grid

// The bins from `first` on, `count` of them round the tube: a count of a whole turn or
// more is the whole row.
TubePlanner::BinRuns TubePlanner::RunsFrom(int first, int count, int bins) {
    BinRuns r;
    if (count >= bins) {
        r.runs[0][1] = bins;
        return r;
    }
    if (count <= 0) return r;
    const int wrapped = first % bins;
    const int start = wrapped < 0 ? wrapped + bins : wrapped, end = start + count;
    r.runs[0][0] = start;
    r.runs[0][1] = std::min(end, bins);
    r.runs[1][1] = std::max(0, end - bins);
    return r;
}

TubePlanner::BinRuns TubePlanner::ReachRuns(int step) const {
    const int half = ReachAt(step);
    if (2 * half + 1 >= _settings.bins) return RunsFrom(0, _settings.bins, _settings.bins);
    return RunsFrom(_centreBin - half, 2 * half + 1, _settings.bins);
}

BOT_WIDE_VECTORS void TubePlanner::MarkHazard(const Hazard& hazard, const BallState& ball) {
    const float reachZ = DepthExtent(hazard) + ball.radius + _settings.closeMargin;
    const float stride = std::max(ball.speed, 0.01f) * _settings.step;  // depth per step
    const int first = std::max(0, static_cast<int>(std::floor((hazard.centre.z - reachZ - ball.z) / stride)));
    const int last = std::min(_steps - 1, static_cast<int>(std::floor((hazard.centre.z + reachZ - ball.z) / stride)));
    if (first > last) return;
    const int bins = _settings.bins;
    const float binWidth = 360.0f / static_cast<float>(bins);
    const float blocked = (ball.radius + _settings.margin) * (ball.radius + _settings.margin);
    const float close = (ball.radius + _settings.closeMargin) * (ball.radius + _settings.closeMargin);
    _markedFrom = std::min(_markedFrom, first);
    _markedTo = std::max(_markedTo, last);
    // A hazard that stands still (or has not started spinning) covers the same angles at
    // every step: they are found once.
    BinRuns still;
    bool stillKnown = false;
    for (int step = first; step <= last; ++step) {
        const float seconds = (static_cast<float>(step) + 0.5f) * _settings.step;
        const bool spun = hazard.spinSpeed * std::max(0.0f, seconds - hazard.spinDelay) != 0.0f;
        const Hazard at = spun ? At(hazard, seconds) : hazard;
        const float from = ball.z + stride * static_cast<float>(step);
        const float z = std::clamp(at.centre.z, from, from + stride);

        // Only the angles from which the ball's circle comes near the box need a test.
        BinRuns near;
        if (spun || !stillKnown) {
            const engine::Vector2 centre(at.centre);
            const float distance = glm::length(centre);
            const float reach = SideExtent(at) + ball.radius + _settings.closeMargin;
            int low = 0, high = bins - 1;
            bool none = false;
            if (distance > 1e-4f) {
                const float cosine = (ball.track * ball.track + distance * distance - reach * reach) / (2.0f * ball.track * distance);
                if (cosine >= 1.0f) none = true;
                else if (cosine > -1.0f) {
                    const float spread = std::acos(cosine) * engine::math::Rad2Deg;
                    const float middle = std::atan2(centre.y, centre.x) * engine::math::Rad2Deg;
                    low = static_cast<int>(std::floor((middle - spread) / binWidth));
                    high = static_cast<int>(std::ceil((middle + spread) / binWidth));
                }
            }
            near = none ? BinRuns{} : RunsFrom(low, high - low + 1, bins);
            if (!spun) {
                still = near;
                stillKnown = true;
            }
        } else {
            near = still;
        }

        // Of those, the ones the ball can reach (the others are never read): the squared
        // distance from the ball's centre to the nearest point of the box, bin by bin.
        const BinRuns reachable = ReachRuns(step);
        const engine::Vector3 c = at.centre;
        const engine::Vector3 a0 = at.axes[0], a1 = at.axes[1], a2 = at.axes[2];
        const engine::Vector3 h = at.halfSize;
        const float oz = z - c.z;
        const float oz0 = oz * a0.z, oz1 = oz * a1.z, oz2 = oz * a2.z;
        unsigned char* __restrict cells = &CellAt(step, 0);
        const float* __restrict xs = _binX.data();
        const float* __restrict ys = _binY.data();
        for (const auto& n : near.runs)
            for (const auto& r : reachable.runs) {
                const int begin = std::max(n[0], r[0]), end = std::min(n[1], r[1]);
                for (int bin = begin; bin < end; ++bin) {
                    const float ox = xs[bin] - c.x, oy = ys[bin] - c.y;
                    const float along0 = std::clamp(ox * a0.x + oy * a0.y + oz0, -h.x, h.x);
                    const float along1 = std::clamp(ox * a1.x + oy * a1.y + oz1, -h.y, h.y);
                    const float along2 = std::clamp(ox * a2.x + oy * a2.y + oz2, -h.z, h.z);
                    const float gx = xs[bin] - (((c.x + a0.x * along0) + a1.x * along1) + a2.x * along2);
                    const float gy = ys[bin] - (((c.y + a0.y * along0) + a1.y * along1) + a2.y * along2);
                    const float gz = z - (((c.z + a0.z * along0) + a1.z * along1) + a2.z * along2);
                    const float gap = gx * gx + gy * gy + gz * gz;
                    // A cell keeps the worst mark it has had (blocked over close over open).
                    const unsigned char mark = gap <= blocked ? Blocked : gap <= close ? Close : Open;
                    cells[bin] = std::max(cells[bin], mark);
                }
            }
    }
}

void TubePlanner::MarkCoin(const Pickup& coin, const BallState& ball) {
    const float stride = std::max(ball.speed, 0.01f) * _settings.step;
    const int first = std::max(0, static_cast<int>(std::floor((coin.z - _settings.coinReach - ball.z) / stride)));
    const int last = std::min(_steps - 1, static_cast<int>(std::floor((coin.z + _settings.coinReach - ball.z) / stride)));
    const float spread = _settings.coinReach / ball.track * engine::math::Rad2Deg;
    const float binWidth = 360.0f / static_cast<float>(_settings.bins);
    const int low = static_cast<int>(std::ceil((coin.angle - spread) / binWidth));
    const int high = static_cast<int>(std::floor((coin.angle + spread) / binWidth));
    if (first > last || low > high) return;
    _coinsFrom = std::min(_coinsFrom, first);
    _coinsTo = std::max(_coinsTo, last);
    for (int step = first; step <= last; ++step)
        for (int b = low; b <= high; ++b) {
            const int bin = ((b % _settings.bins) + _settings.bins) % _settings.bins;
            BonusAt(step, bin) = _settings.coinBonus;
        }
}

// ---- Searching it

namespace {

// The loop that follows has no iteration that reads what another writes: the vectoriser
// need not check that the rows it reads and writes do not overlap. (Clang's form of it
// insists on vectors, which the browser's build does not have.)
#if defined(__GNUC__) && !defined(__clang__)
#define BOT_INDEPENDENT_ITERATIONS _Pragma("GCC ivdep")
#else
#define BOT_INDEPENDENT_ITERATIONS
#endif

// What a step's row needs besides the next step's values: its cells and their bonuses,
// the cost of a close cell and the value of a blocked one.
struct RowGains {
    const unsigned char* cells;
    const float* bonus;
    float closeCost;
    float blockedValue;
};

// One step's values at the bins [begin, end), every rate in one pass: each state's value
// the best of the (up to three) rates it can turn at next, read from the next step's row
// of that rate at the bin it turns to (`after`, each row shifted by its turn), less that
// turn's cost. A blocked cell's value is its own; another's is the best way on plus its
// gain: value * keep + gain, which is exact either way and needs no branch.
template <int TOP>
BOT_WIDE_VECTORS void EvaluateBins(float* const* rows, const float* const* afterRows, const float (*costs)[3],
                                   const RowGains& gains, int begin, int end) {
    constexpr int RATES = 2 * TOP + 1;
    float* here[RATES];
    const float* after[RATES];
    float cost[RATES][3];
    for (int r = 0; r < RATES; ++r) {
        here[r] = rows[r];
        after[r] = afterRows[r];
        for (int k = 0; k < 3; ++k) cost[r][k] = costs[r][k];
    }
    const unsigned char* cells = gains.cells;
    const float* bonus = gains.bonus;
    const float closeCost = gains.closeCost, blockedValue = gains.blockedValue;
    BOT_INDEPENDENT_ITERATIONS
    for (int bin = begin; bin < end; ++bin) {
        // The cell's gain, as sums of terms that are exact zeros where they do not apply
        // (its marks are 0, 1 and 2, so its bits say close and blocked).
        const int cell = cells[bin];
        const auto blocked = static_cast<float>(cell >> 1), close = static_cast<float>(cell & 1);
        const float keep = 1.0f - blocked;
        const float gain = (bonus[bin] - close * closeCost) * keep + blocked * blockedValue;
        float next[RATES];
        for (int r = 0; r < RATES; ++r) next[r] = after[r][bin];
        for (int r = 0; r < RATES; ++r) {
            // The same rate and one either way, where they exist (an edge rate repeats its
            // own, which changes no maximum).
            const int lower = r > 0 ? r - 1 : r, upper = r < RATES - 1 ? r + 1 : r;
            float best = BLOCKED_VALUE * 2.0f;
            best = std::max(best, next[lower] - cost[r][0]);
            best = std::max(best, next[r] - cost[r][1]);
            best = std::max(best, next[upper] - cost[r][2]);
            here[r][bin] = best * keep + gain;
        }
    }
}

using EvaluateBinsFunction = void (*)(float* const*, const float* const*, const float (*)[3], const RowGains&, int, int);
constexpr EvaluateBinsFunction EVALUATE_BINS[] = {nullptr,           EvaluateBins<1>, EvaluateBins<2>, EvaluateBins<3>,
                                                  EvaluateBins<4>,   EvaluateBins<5>, EvaluateBins<6>, EvaluateBins<7>};

}  // namespace

// Row by row from the horizon back (EvaluateBins). Only the steps after the roll-out are
// read (the roll-out plays the first ones out itself), and of each only the bins the ball
// can reach by then, one or two runs of the row. A row's ends are copied into its margins
// once it is done, so that the row before reads it straight, without a wrapped index.
void TubePlanner::Evaluate() {
    const int bins = _settings.bins;
    const int top = _settings.topRate;
    const int rates = Rates();
    const int stride = RowStride();
    float* horizon = &ValueAt(_steps, 0, -top) - top;
    std::fill(horizon, horizon + stride * rates, 0.0f);
    const int firstRead = std::min(_settings.rolloutSteps, _steps);
    constexpr int MOST_RATES = 15;
    float costs[MOST_RATES][3];
    for (int rate = 0; rate < rates; ++rate) {
        const int lower = std::max(0, rate - 1), upper = std::min(rates - 1, rate + 1);
        for (int k = 0; k < 3; ++k) {
            const int next = std::clamp(rate - 1 + k, lower, upper);
            costs[rate][k] = _settings.turnCost * static_cast<float>(std::abs(next - top)) +
                             _settings.rateCost * static_cast<float>(std::abs(next - rate));
        }
    }
    const EvaluateBinsFunction evaluateBins = EVALUATE_BINS[top];
    for (int step = _steps - 1; step >= firstRead; --step) {
        const BinRuns reach = ReachRuns(step);
        const RowGains gains{&CellAt(step, 0), &BonusAt(step, 0), _settings.closeCost,
                             BLOCKED_VALUE + static_cast<float>(step)};
        float* rows[MOST_RATES];
        const float* after[MOST_RATES];
        for (int rate = 0; rate < rates; ++rate) {
            rows[rate] = &ValueAt(step, 0, rate - top);
            after[rate] = &ValueAt(step + 1, rate - top, rate - top);  // its row, shifted by its turn
        }
        for (const auto& run : reach.runs)
            if (run[0] < run[1]) evaluateBins(rows, after, costs, gains, run[0], run[1]);
        // The margins: each end's bins again beyond the other end.
        for (int rate = 0; rate < rates; ++rate) {
            float* here = rows[rate];
            for (int k = 1; k <= top; ++k) {
                here[-k] = here[bins - k];
                here[bins - 1 + k] = here[k - 1];
            }
        }
    }
}

// The value of turning at `next` bins a step after `rate`, from `bin` at `step`.
float TubePlanner::Next(int step, int bin, int rate, int next) {
    const int bins = _settings.bins;
    const float cost = _settings.turnCost * static_cast<float>(std::abs(next)) +
                       _settings.rateCost * static_cast<float>(std::abs(next - rate));
    return ValueAt(step + 1, WrapNear(bin + next, bins), next) - cost;  // a turn is less than a row
}

// ---- Playing out the first steps

// How many frames each step of a roll-out plays: every roll-out starts at the same time and
// steps alike, so they are counted once a plan.
void TubePlanner::CountFrames(const Steering& steering) {
    const int steps = std::min(_settings.rolloutSteps, _steps);
    const float frame = std::max(steering.frameTime, 1e-4f);
    float time = 0.0f;
    for (int step = 0; step < steps; ++step) {
        const float end = static_cast<float>(step + 1) * _settings.step;
        int frames = 0;
        while (time < end - 1e-5f) {
            time += frame;
            ++frames;
        }
        _stepFrames[static_cast<std::size_t>(step)] = frames;
    }
}

// Where a ball at `angle` with its steering at `sweep` ends a step that began in `bin` at
// `rate`: its bin and rate then and what the turn cost.
inline void TubePlanner::EndStep(float angle, float sweep, int& bin, int& rate, float& value, const Steering& steering) const {
    const int bins = _settings.bins;
    const float binWidth = 360.0f / static_cast<float>(bins);
    const int next = Bin(angle);
    const int moved = std::abs(WrapNear(next - bin + bins / 2, bins) - bins / 2);
    const int nextRate =
        std::clamp(RoundToInt(steering.maxRate * sweep * _settings.step / binWidth), -_settings.topRate, _settings.topRate);
    value -= _settings.turnCost * static_cast<float>(moved) + _settings.rateCost * static_cast<float>(std::abs(nextRate - rate));
    bin = next;
    rate = nextRate;
}

// One step of a roll-out: false when its cell is blocked (the roll-out ends there).
bool TubePlanner::RollStep(RollState& state, int step, float command, const Steering& steering, bool record) {
    const float frame = std::max(steering.frameTime, 1e-4f);
    if (record) _path[static_cast<std::size_t>(step)] = engine::math::Repeat(state.angle, 360.0f);
    const unsigned char cell = CellAt(step, state.bin);
    if (cell == Blocked) return false;
    state.value += BonusAt(step, state.bin) - (cell == Close ? _settings.closeCost : 0.0f);
    for (int f = 0, frames = _stepFrames[static_cast<std::size_t>(step)]; f < frames; ++f) {
        state.angle += steering.maxRate * state.sweep * frame;
        state.sweep += (command - state.sweep) * steering.smoothing;
        if (record && _frames.size() < _frames.capacity()) _frames.push_back({command, state.angle, state.sweep});
    }
    EndStep(state.angle, state.sweep, state.bin, state.rate, state.value, steering);
    return true;
}

TubePlanner::RollState TubePlanner::RollStart(const BallState& ball, const Steering& steering) const {
    return RollState{ball.angle, steering.sweep, 0.0f, Bin(ball.angle), 0};
}

// Whether the quick form of a step's end fits: the roll-outs' angles stay within their
// reach of the ball's (a smoothing of 0 to 1 keeps the sweep between where it starts and
// the commands), which keeps its conversions in range for any angle a ball can have; NaN
// takes the other form.
bool TubePlanner::QuickStepEnds(const Steering& steering) const {
    const float binWidth = 360.0f / static_cast<float>(_settings.bins);
    return steering.smoothing >= 0.0f && steering.smoothing <= 1.0f && _rollStartAngle + _rolloutDegrees < 1.0e8f &&
           std::abs(steering.maxRate * std::max(1.0f, std::abs(steering.sweep)) * _settings.step / binWidth) < 1.0e8f;
}

// One step of many roll-outs side by side, each from its own state with its own command:
// each one does what RollStep does, and the independent roll-outs keep the processor busy
// where one alone would wait on its own results. A lane that meets a blocked cell gets its
// value then, and plays on unread.
BOT_WIDE_VECTORS void TubePlanner::StepLanes(Lanes& lanes, int step, const Steering& steering, bool quick) {
    const int count = lanes.count;
    const int bins = _settings.bins, top = _settings.topRate;
    const float frame = std::max(steering.frameTime, 1e-4f);
    const float maxRate = steering.maxRate, smoothing = steering.smoothing, stepTime = _settings.step;
    const float binWidth = 360.0f / static_cast<float>(bins);
    const float closeCost = _settings.closeCost, turnCost = _settings.turnCost, rateCost = _settings.rateCost;
    const unsigned char* cells = &CellAt(step, 0);
    const float* bonus = &BonusAt(step, 0);
    for (int l = 0; l < count; ++l) {
        const unsigned char cell = cells[lanes.bin[l]];
        if (lanes.alive[l] && cell == Blocked) {
            lanes.alive[l] = false;
            lanes.values[l] = BLOCKED_VALUE + static_cast<float>(step);
        }
        lanes.value[l] += bonus[lanes.bin[l]] - (cell == Close ? closeCost : 0.0f);
    }
    for (int f = 0, frames = _stepFrames[static_cast<std::size_t>(step)]; f < frames; ++f)
        for (int l = 0; l < count; ++l) {
            lanes.angle[l] += maxRate * lanes.sweep[l] * frame;
            lanes.sweep[l] += (lanes.command[l] - lanes.sweep[l]) * smoothing;
        }
    if (!quick) {
        for (int l = 0; l < count; ++l)
            EndStep(lanes.angle[l], lanes.sweep[l], lanes.bin[l], lanes.rate[l], lanes.value[l], steering);
        return;
    }
    // EndStep for every lane, in a form without calls or jumps (the same numbers).
    for (int l = 0; l < count; ++l) {
        const float angle = lanes.angle[l];
        // std::clamp as a maximum and a minimum, which choose alike.
        const float wrapped = std::min(std::max(angle - FloorOf(angle / 360.0f) * 360.0f, 0.0f), 360.0f);
        const int next = WrapNear(RoundedOf(wrapped / binWidth), bins);
        const int moved = std::abs(WrapNear(next - lanes.bin[l] + bins / 2, bins) - bins / 2);
        const int nextRate = std::min(std::max(RoundedOf(maxRate * lanes.sweep[l] * stepTime / binWidth), -top), top);
        lanes.value[l] -= turnCost * static_cast<float>(moved) + rateCost * static_cast<float>(std::abs(nextRate - lanes.rate[l]));
        lanes.bin[l] = next;
        lanes.rate[l] = nextRate;
    }
}

float TubePlanner::Rollout(const BallState& ball, const Steering& steering, float first, int switchAt, float then,
                           bool record, int* endBin, int* endRate) {
    const int steps = std::min(_settings.rolloutSteps, _steps);
    RollState state = RollStart(ball, steering);
    if (record) _frames.clear();
    for (int step = 0; step < steps; ++step)
        if (!RollStep(state, step, step < switchAt ? first : then, steering, record))
            return BLOCKED_VALUE + static_cast<float>(step);
    if (record) {
        _path[static_cast<std::size_t>(steps)] = engine::math::Repeat(state.angle, 360.0f);
        *endBin = state.bin;
        *endRate = state.rate;
    }
    return state.value + ValueAt(steps, state.bin, state.rate);
}

namespace {

constexpr float COMMANDS[] = {-1.0f, -0.6f, -0.3f, 0.0f, 0.3f, 0.6f, 1.0f};
constexpr int COMMAND_COUNT = sizeof(COMMANDS) / sizeof(COMMANDS[0]);
constexpr int SWITCHES[] = {1, 3, 6};
constexpr int SWITCH_COUNT = sizeof(SWITCHES) / sizeof(SWITCHES[0]);

}  // namespace

void TubePlanner::ChooseCommand(const BallState& ball, const Steering& steering) {
    static_assert(COMMAND_COUNT * (1 + SWITCH_COUNT * (COMMAND_COUNT - 1)) <= MAX_LANES, "every roll-out side by side");
    CountFrames(steering);
    const int steps = std::min(_settings.rolloutSteps, _steps);
    // Every roll-out side by side: each first command alone, and at each switch time every
    // switch to another command, going on from where the first one stood then, step for
    // step as a whole roll-out would. A first command that is blocked before the switch is
    // worth the same whatever follows.
    Lanes lanes;
    const RollState start = RollStart(ball, steering);
    for (int c = 0; c < COMMAND_COUNT; ++c) {
        const int l = lanes.count++;
        lanes.angle[l] = start.angle;
        lanes.sweep[l] = start.sweep;
        lanes.value[l] = start.value;
        lanes.bin[l] = start.bin;
        lanes.rate[l] = start.rate;
        lanes.command[l] = COMMANDS[c];
        lanes.alive[l] = true;
    }
    int switchLane[SWITCH_COUNT][COMMAND_COUNT][COMMAND_COUNT];  // -1: none, the same as alone
    for (auto& lanesAt : switchLane)
        for (auto& lanesOf : lanesAt)
            for (int& l : lanesOf) l = -1;
    const bool quick = QuickStepEnds(steering);
    for (int step = 0; step < steps; ++step) {
        for (int i = 0; i < SWITCH_COUNT; ++i) {
            if (SWITCHES[i] != step) continue;
            for (int c = 0; c < COMMAND_COUNT; ++c) {
                if (!lanes.alive[c]) continue;
                for (int d = 0; d < COMMAND_COUNT; ++d) {
                    if (d == c) continue;
                    const int l = lanes.count++;
                    lanes.angle[l] = lanes.angle[c];
                    lanes.sweep[l] = lanes.sweep[c];
                    lanes.value[l] = lanes.value[c];
                    lanes.bin[l] = lanes.bin[c];
                    lanes.rate[l] = lanes.rate[c];
                    lanes.command[l] = COMMANDS[d];
                    lanes.alive[l] = true;
                    switchLane[i][c][d] = l;
                }
            }
        }
        StepLanes(lanes, step, steering, quick);
    }
    for (int l = 0; l < lanes.count; ++l)
        if (lanes.alive[l]) lanes.values[l] = lanes.value[l] + ValueAt(steps, lanes.bin[l], lanes.rate[l]);

    float best = BLOCKED_VALUE * 4.0f, first = 0.0f, then = 0.0f;
    int switchAt = _settings.rolloutSteps;
    auto consider = [&](float value, float a, int at, float b) {
        // A command near the last one wins a tie: the steering stays steady.
        value -= 0.01f * std::abs(a - _command);
        if (value > best + 1e-4f) {
            best = value;
            first = a;
            switchAt = at;
            then = b;
        }
    };
    for (int c = 0; c < COMMAND_COUNT; ++c) {
        const float a = COMMANDS[c];
        consider(lanes.values[c], a, _settings.rolloutSteps, a);
        for (int i = 0; i < SWITCH_COUNT; ++i)
            for (int d = 0; d < COMMAND_COUNT; ++d) {
                const int l = switchLane[i][c][d];
                if (d != c) consider(lanes.values[l >= 0 ? l : c], a, SWITCHES[i], COMMANDS[d]);
            }
    }
    int bin = 0, rate = 0;
    Rollout(ball, steering, first, switchAt, then, true, &bin, &rate);
    _command = first;
    TracePath(std::min(_settings.rolloutSteps, _steps), bin, rate);
}

// The search's way on from `bin` and `rate` at `fromStep`.
void TubePlanner::TracePath(int fromStep, int bin, int rate) {
    const int bins = _settings.bins;
    const int top = _settings.topRate;
    for (int step = fromStep; step < _steps; ++step) {
        // Keeping the rate wins a tie.
        int chosen = rate;
        float best = Next(step, bin, rate, rate);
        for (int next = std::max(-top, rate - 1); next <= std::min(top, rate + 1); ++next) {
            const float value = Next(step, bin, rate, next);
            if (value > best + 1e-4f) {
                best = value;
                chosen = next;
            }
        }
        rate = chosen;
        bin = WrapNear(bin + rate, bins);
        _path[static_cast<std::size_t>(step + 1)] = BinAngle(bin);
    }
}

// Reads the grid, not the hazards, so a touch here includes the safety margin. The entry at the
// horizon itself is not tested, as no hazard is marked in that row.
void TubePlanner::CheckPath() {
    _safe = true;
    _clearTime = _settings.horizon;
    for (int step = 0; step < _steps; ++step)
        if (CellAt(step, Bin(_path[static_cast<std::size_t>(step)])) == Blocked) {
            _safe = false;
            _clearTime = static_cast<float>(step) * _settings.step;
            return;
        }
}

std::optional<TubePlanner::PlannedFrame> TubePlanner::FrameAhead(int frames) const {
    if (frames < 0 || frames >= static_cast<int>(_frames.size())) return std::nullopt;
    return _frames[static_cast<std::size_t>(frames)];
}

float TubePlanner::AngleAhead(float seconds) const {
    const float at = std::clamp(seconds / _settings.step, 0.0f, static_cast<float>(_steps));
    // Capped one short of the end so that index + 1 stays in the path; at the horizon the fraction
    // becomes 1 and gives the last entry.
    const auto index = std::min(static_cast<std::size_t>(at), static_cast<std::size_t>(_steps - 1));
    const float fraction = at - static_cast<float>(index);
    const float from = _path[index];
    const float to = _path[index + 1];
    return engine::math::Repeat(from + engine::math::DeltaAngle(from, to) * fraction, 360.0f);
}

}  // namespace Bot
