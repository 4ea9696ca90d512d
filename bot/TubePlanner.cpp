/*
 * Plans the ball's angle around the tube by dynamic programming over a grid of angle bins and time
 * steps, then picks the steering command by simulating short command sequences on top of that
 * grid. Each Solve wipes the marks, writes hazards and coins into them, and computes values from
 * the last step back to the first. ChooseCommand then scores its simulated sequences with those
 * values, and the winner, followed by the search's own continuation, becomes the path that
 * CheckPath and AngleAhead read. The stages share member buffers sized once in the constructor, so
 * they work only in this order, and the last command carries over into the next Solve.
 */
#include "bot/TubePlanner.h"

#include <algorithm>
#include <cmath>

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

// The limits are applied before any buffer is sized, since each size depends on them. At most 7
// bins a step against at least 8 bins keeps one step's turn under a full circle. There is one row
// more than there are steps, for the values at the horizon; the defaults give 60 steps and 61 rows
// of 180 bins.
TubePlanner::TubePlanner(Settings settings) : _settings(settings) {
    _settings.bins = std::max(8, _settings.bins);
    _settings.topRate = std::clamp(_settings.topRate, 1, 7);
    _steps = std::max(1, static_cast<int>(std::lround(_settings.horizon / _settings.step)));
    const auto cells = static_cast<std::size_t>((_steps + 1) * _settings.bins);
    _cells.assign(cells, Open);
    _values.assign(cells * static_cast<std::size_t>(Rates()), 0.0f);
    _bonus.assign(cells, 0.0f);
    _shifted.assign(static_cast<std::size_t>(Rates() * _settings.bins), 0.0f);
    _gain.assign(static_cast<std::size_t>(_settings.bins), 0.0f);
    _path.assign(static_cast<std::size_t>(_steps + 1), 0.0f);
}

// Bins are centred on their angles, so with 2-degree bins, bin 0 takes in both sides of zero. An
// angle of 359.5 rounds to 180, and the modulo brings it back to 0.
int TubePlanner::Bin(float angle) const {
    const float binWidth = 360.0f / static_cast<float>(_settings.bins);
    const int bin = static_cast<int>(std::lround(engine::math::Repeat(angle, 360.0f) / binWidth));
    return bin % _settings.bins;
}

float TubePlanner::BinAngle(int bin) const { return 360.0f * static_cast<float>(bin) / static_cast<float>(_settings.bins); }

// Finds the point of the box nearest the ball's centre by clamping the offset along each axis to
// the half size, then compares squared distances. This needs the axes to be unit length and
// perpendicular. The margin is added to the ball's radius, and exact contact counts as a touch.
bool TubePlanner::Touches(const Hazard& hazard, float angle, float z, const BallState& ball, float margin) {
    const float a = angle * engine::math::Deg2Rad;
    const engine::Vector3 at(ball.track * std::cos(a), ball.track * std::sin(a), z);
    const engine::Vector3 offset = at - hazard.centre;
    engine::Vector3 closest = hazard.centre;
    for (int i = 0; i < 3; ++i) {
        const float along = std::clamp(glm::dot(offset, hazard.axes[i]), -hazard.halfSize[i], hazard.halfSize[i]);
        closest += hazard.axes[i] * along;
    }
    const engine::Vector3 gap = at - closest;
    const float reach = ball.radius + margin;
    return glm::dot(gap, gap) <= reach * reach;
}

// Marking needs a cleared grid, Evaluate needs all the marks, ChooseCommand needs the values, and
// CheckPath needs the finished path.
void TubePlanner::Solve(const BallState& ball, const Steering& steering, const std::vector<Hazard>& hazards,
                        const std::vector<Pickup>& coins) {
    Clear();
    for (const Hazard& hazard : hazards) MarkHazard(hazard, ball);
    for (const Pickup& coin : coins) MarkCoin(coin, ball);
    Evaluate();
    ChooseCommand(ball, steering);
    CheckPath();
}

// The values need no clearing, because Evaluate rewrites every state.
void TubePlanner::Clear() {
    std::fill(_cells.begin(), _cells.end(), Open);
    std::fill(_bonus.begin(), _bonus.end(), 0.0f);
}

// ---- Marking the grid

void TubePlanner::MarkHazard(const Hazard& hazard, const BallState& ball) {
    const float reachZ = DepthExtent(hazard) + ball.radius + _settings.closeMargin;
    // The lower limit on speed keeps a stationary ball from causing a division by zero below.
    const float stride = std::max(ball.speed, 0.01f) * _settings.step;  // depth per step
    // With speed 16 the stride is about 0.533, so a box centred 8 units ahead with a reach of 1.75
    // covers steps 11 to 18. A box already behind gives a last step below 0, and the loop does not
    // run.
    const int first = std::max(0, static_cast<int>(std::floor((hazard.centre.z - reachZ - ball.z) / stride)));
    const int last = std::min(_steps - 1, static_cast<int>(std::floor((hazard.centre.z + reachZ - ball.z) / stride)));
    const float binWidth = 360.0f / static_cast<float>(_settings.bins);
    for (int step = first; step <= last; ++step) {
        // The hazard is posed at the middle of the step, one pose standing for the whole step.
        const Hazard at = At(hazard, (static_cast<float>(step) + 0.5f) * _settings.step);
        const float from = ball.z + stride * static_cast<float>(step);
        // The depth within this step's stretch that is nearest the box's centre, so one test
        // stands for the stretch.
        const float z = std::clamp(at.centre.z, from, from + stride);

        // Only the angles from which the ball's circle comes near the box need a test.
        const engine::Vector2 centre(at.centre);
        const float distance = glm::length(centre);
        const float near = SideExtent(at) + ball.radius + _settings.closeMargin;
        int low = 0, high = _settings.bins - 1;
        if (distance > 1e-4f) {
            // The law of cosines gives the angle between ball and box centre at which they are
            // exactly `near` apart. At 1 or above no angle is close enough; at -1 or below every
            // angle is, and the full range of bins stays.
            const float cosine = (ball.track * ball.track + distance * distance - near * near) / (2.0f * ball.track * distance);
            if (cosine >= 1.0f) continue;
            if (cosine > -1.0f) {
                const float spread = std::acos(cosine) * engine::math::Rad2Deg;
                const float middle = std::atan2(centre.y, centre.x) * engine::math::Rad2Deg;
                low = static_cast<int>(std::floor((middle - spread) / binWidth));
                high = static_cast<int>(std::ceil((middle + spread) / binWidth));
            }
        }
        for (int b = low; b <= high; ++b) {
            // The range may run below 0 or past the last bin, so it is wrapped: -3 becomes 177 of
            // 180.
            const int bin = ((b % _settings.bins) + _settings.bins) % _settings.bins;
            unsigned char& cell = CellAt(step, bin);
            // Hazards may overlap, and a cell one of them blocked must not be lowered to close by
            // another.
            if (cell == Blocked) continue;
            const float angle = BinAngle(bin);
            if (Touches(at, angle, z, ball, _settings.margin)) cell = Blocked;
            else if (Touches(at, angle, z, ball, _settings.closeMargin)) cell = Close;
        }
    }
}

// Bins are rounded inward here, the opposite of hazards, so only bin angles within reach count.
// With the default reach and track the spread is about 14.2 degrees, and a coin at 90 degrees
// marks bins 38 to 52.
void TubePlanner::MarkCoin(const Pickup& coin, const BallState& ball) {
    const float stride = std::max(ball.speed, 0.01f) * _settings.step;
    const int first = std::max(0, static_cast<int>(std::floor((coin.z - _settings.coinReach - ball.z) / stride)));
    const int last = std::min(_steps - 1, static_cast<int>(std::floor((coin.z + _settings.coinReach - ball.z) / stride)));
    const float spread = _settings.coinReach / ball.track * engine::math::Rad2Deg;
    const float binWidth = 360.0f / static_cast<float>(_settings.bins);
    const int low = static_cast<int>(std::ceil((coin.angle - spread) / binWidth));
    const int high = static_cast<int>(std::floor((coin.angle + spread) / binWidth));
    for (int step = first; step <= last; ++step)
        for (int b = low; b <= high; ++b) {
            const int bin = ((b % _settings.bins) + _settings.bins) % _settings.bins;
            // Set rather than added, so overlapping coins do not stack in a cell, though a path
            // earns the bonus for each step it spends in marked cells.
            BonusAt(step, bin) = _settings.coinBonus;
        }
}

// ---- Searching it

// Row by row from the horizon back. Values are kept by step, rate and bin, so that each
// rate's row of the next step, shifted by its turn, is one run of memory: the search of a
// step is then a few maxima over whole rows.
void TubePlanner::Evaluate() {
    const int bins = _settings.bins;
    const int top = _settings.topRate;
    const int rates = Rates();
    std::fill(&ValueAt(_steps, 0, -top), &ValueAt(_steps, 0, -top) + bins * rates, 0.0f);
    for (int step = _steps - 1; step >= 0; --step) {
        // The next step's values as seen from each bin of this one, turning at each rate.
        for (int next = 0; next < rates; ++next) {
            const float* after = &ValueAt(step + 1, 0, next - top);
            float* shifted = &_shifted[static_cast<std::size_t>(next * bins)];
            // Rotates the row so that shifted[bin] holds the value at bin plus the turn. For a
            // turn of -2 with 180 bins the offset is 178, and shifted[0] comes from after[178].
            const int offset = ((next - top) % bins + bins) % bins;
            std::copy(after + offset, after + bins, shifted);
            std::copy(after, after + offset, shifted + (bins - offset));
        }
        for (int bin = 0; bin < bins; ++bin) {
            const unsigned char cell = CellAt(step, bin);
            _gain[static_cast<std::size_t>(bin)] = BonusAt(step, bin) - (cell == Close ? _settings.closeCost : 0.0f);
        }
        for (int rate = 0; rate < rates; ++rate) {
            float* here = &ValueAt(step, 0, rate - top);
            // Lower than a blocked cell's value, so the first candidate replaces it even when
            // every way on is blocked.
            std::fill(here, here + bins, BLOCKED_VALUE * 2.0f);
            for (int next = std::max(0, rate - 1); next <= std::min(rates - 1, rate + 1); ++next) {
                // `rate` and `next` are indices from 0 here, so `top` is subtracted to get the
                // real turn. Next charges the same costs for TracePath, and the two must stay
                // equal.
                const float cost = _settings.turnCost * static_cast<float>(std::abs(next - top)) +
                                   _settings.rateCost * static_cast<float>(std::abs(next - rate));
                const float* shifted = &_shifted[static_cast<std::size_t>(next * bins)];
                for (int bin = 0; bin < bins; ++bin) here[bin] = std::max(here[bin], shifted[bin] - cost);
            }
            for (int bin = 0; bin < bins; ++bin) here[bin] += _gain[static_cast<std::size_t>(bin)];
        }
        // Done last, so that neither a coin's bonus nor a good way onward can raise a blocked
        // cell.
        for (int bin = 0; bin < bins; ++bin)
            if (CellAt(step, bin) == Blocked)
                for (int rate = -top; rate <= top; ++rate) ValueAt(step, bin, rate) = BLOCKED_VALUE + static_cast<float>(step);
    }
}

// The value of turning at `next` bins a step after `rate`, from `bin` at `step`.
float TubePlanner::Next(int step, int bin, int rate, int next) {
    const int bins = _settings.bins;
    const float cost = _settings.turnCost * static_cast<float>(std::abs(next)) +
                       _settings.rateCost * static_cast<float>(std::abs(next - rate));
    return ValueAt(step + 1, ((bin + next) % bins + bins) % bins, next) - cost;
}

// ---- Playing out the first steps

float TubePlanner::Rollout(const BallState& ball, const Steering& steering, float first, int switchAt, float then,
                           bool record, int* endBin, int* endRate) {
    // Simulates the real steering frame by frame while scoring it on the grid with the same costs
    // as Evaluate.
    const int steps = std::min(_settings.rolloutSteps, _steps);
    const float binWidth = 360.0f / static_cast<float>(_settings.bins);
    const float frame = std::max(steering.frameTime, 1e-4f);
    float angle = ball.angle, sweep = steering.sweep, value = 0.0f, time = 0.0f;
    int bin = Bin(angle);
    int rate = 0;
    for (int step = 0; step < steps; ++step) {
        // Stored before the blocked test, so that when the roll-out ends in a hazard CheckPath
        // still finds that cell.
        if (record) _path[static_cast<std::size_t>(step)] = engine::math::Repeat(angle, 360.0f);
        const unsigned char cell = CellAt(step, bin);
        if (cell == Blocked) return BLOCKED_VALUE + static_cast<float>(step);
        value += BonusAt(step, bin) - (cell == Close ? _settings.closeCost : 0.0f);
        const float command = step < switchAt ? first : then;
        const float end = static_cast<float>(step + 1) * _settings.step;
        // The small tolerance keeps rounding in the summed time from playing an extra frame in a
        // step.
        while (time < end - 1e-5f) {
            // The ball turns by the old sweep before the sweep moves toward the command, so a new
            // command first shows in the angle one frame later.
            angle += steering.maxRate * sweep * frame;
            sweep += (command - sweep) * steering.smoothing;
            time += frame;
        }
        const int next = Bin(angle);
        // Bins moved by the shorter way round: from bin 2 to bin 178 of 180 is 4, not 176.
        const int moved = std::abs(((next - bin) % _settings.bins + _settings.bins + _settings.bins / 2) % _settings.bins -
                                   _settings.bins / 2);
        // Converts the sweep to whole bins a step, the search's unit. Half sweep at 210 degrees a
        // second is 3.5 degrees a step, or 1.75 bins, which rounds to 2.
        const int nextRate = std::clamp(static_cast<int>(std::lround(steering.maxRate * sweep * _settings.step / binWidth)),
                                        -_settings.topRate, _settings.topRate);
        value -= _settings.turnCost * static_cast<float>(moved) + _settings.rateCost * static_cast<float>(std::abs(nextRate - rate));
        bin = next;
        rate = nextRate;
    }
    if (record) {
        _path[static_cast<std::size_t>(steps)] = engine::math::Repeat(angle, 360.0f);
        *endBin = bin;
        *endRate = rate;
    }
    // The loop scored the cells before `steps`; this value already includes the cell at `steps`
    // and everything after it.
    return value + ValueAt(steps, bin, rate);
}

// Tries 7 constant commands and, for each, 3 switch times to 6 other commands: 133 roll-outs. Only
// the first command of the winner is issued, as the next Solve plans again.
void TubePlanner::ChooseCommand(const BallState& ball, const Steering& steering) {
    static constexpr float COMMANDS[] = {-1.0f, -0.6f, -0.3f, 0.0f, 0.3f, 0.6f, 1.0f};
    static constexpr int SWITCHES[] = {1, 3, 6};
    float best = BLOCKED_VALUE * 4.0f, first = 0.0f, then = 0.0f;
    int switchAt = _settings.rolloutSteps;
    auto consider = [&](float a, int at, float b) {
        // A command near the last one wins a tie: the steering stays steady.
        const float value = Rollout(ball, steering, a, at, b, false) - 0.01f * std::abs(a - _command);
        if (value > best + 1e-4f) {
            best = value;
            first = a;
            switchAt = at;
            then = b;
        }
    };
    for (float a : COMMANDS) {
        consider(a, _settings.rolloutSteps, a);
        for (int at : SWITCHES)
            for (float b : COMMANDS)
                if (b != a) consider(a, at, b);
    }
    // The winner is played once more to record its angles and the state from which TracePath goes
    // on.
    int bin = 0, rate = 0;
    Rollout(ball, steering, first, switchAt, then, true, &bin, &rate);
    _command = first;
    TracePath(std::min(_settings.rolloutSteps, _steps), bin, rate);
}

// The search's way on from `bin` and `rate` at `fromStep`.
void TubePlanner::TracePath(int fromStep, int bin, int rate) {
    // Evaluate stores values but not choices, so each choice is found again by comparing the same
    // three neighbouring rates.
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
        bin = ((bin + rate) % bins + bins) % bins;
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
