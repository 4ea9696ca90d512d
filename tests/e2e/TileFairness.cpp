#include "tests/e2e/TileFairness.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "run/Player.h"

namespace fairness {

void Measure(Group& group) {
    group.nearZ = std::numeric_limits<float>::max();
    group.farZ = std::numeric_limits<float>::lowest();
    for (const Box& box : group.boxes) {
        // Turning about z keeps a box's reach along z.
        float reach = 0.0f;
        for (int i = 0; i < 3; ++i) reach += std::fabs(box.axes[i].z) * box.half[i];
        group.nearZ = std::min(group.nearZ, box.centre.z - reach);
        group.farZ = std::max(group.farZ, box.centre.z + reach);
    }
}

bool Touches(const Box& box, float angle, float z, float speed, const BallModel& ball, float clearance) {
    const float a = angle * engine::math::Deg2Rad;
    engine::Vector3 at(ball.track * std::cos(a), ball.track * std::sin(a), z);
    engine::Vector3 centre = box.centre;
    const engine::Vector3* axes = box.axes;
    engine::Vector3 turned[3];
    if (box.spinSpeed != 0.0f && z > box.spinFromZ) {
        // Turn the ball the other way about the pivot instead of turning the box.
        const float spin = -box.spinSpeed * (z - box.spinFromZ) / speed * engine::math::Deg2Rad;
        const float c = std::cos(spin), s = std::sin(spin);
        const engine::Vector2 p(at.x - box.pivot.x, at.y - box.pivot.y);
        at.x = box.pivot.x + c * p.x - s * p.y;
        at.y = box.pivot.y + s * p.x + c * p.y;
        for (int i = 0; i < 3; ++i) turned[i] = box.axes[i];
        axes = turned;
    }
    const engine::Vector3 d = at - centre;
    float outside = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float along = glm::dot(d, axes[i]);
        const float beyond = std::fabs(along) - box.half[i];
        if (beyond > 0.0f) outside += beyond * beyond;
    }
    const float reach = ball.radius + clearance;
    return outside < reach * reach;
}

namespace {

// The game's frames from the ball's start: how many physics steps each runs, and the
// ball's depth at the start of each.
struct Timeline {
    std::vector<int> steps;
    std::vector<float> z;
};

Timeline Frames(float fromZ, float toZ, float speed, const Settings& settings) {
    Timeline line;
    double accumulated = 0.0;
    float z = fromZ;
    while (z <= toZ) {
        line.z.push_back(z);
        accumulated += settings.frameTime;
        int steps = 0;
        while (accumulated >= settings.physicsStep - 1e-9) {
            accumulated -= settings.physicsStep;
            ++steps;
        }
        line.steps.push_back(steps);
        z += static_cast<float>(steps) * speed * settings.physicsStep;
    }
    line.z.push_back(z);
    line.steps.push_back(1);
    return line;
}

}  // namespace

std::vector<GroupMargin> GroupMargins(const TileShape& tile, float speed, float leadIn, const BallModel& ball,
                                      const Settings& settings) {
    std::vector<GroupMargin> margins(tile.groups.size());
    if (tile.groups.empty()) return margins;
    float lastZ = 0.0f;
    for (const Group& group : tile.groups) lastZ = std::max(lastZ, group.farZ);
    const float beyond = ball.radius + settings.clearance + 0.05f;
    const Timeline line = Frames(-leadIn, lastZ + beyond, speed, settings);
    const int frames = static_cast<int>(line.z.size());
    const int bins = settings.angleBins;
    const float binDegrees = 360.0f / static_cast<float>(bins);
    auto angleOf = [&](int bin) { return static_cast<float>(bin) * binDegrees; };
    // The sweeps, as fractions of the full one: those a held full drag goes through from
    // none, each way, so that a full turn's build-up is followed exactly. A drag can ask
    // for any sweep; a few commands stand for them all, and holding the sweep where it is.
    const float k = Game::Player::SweepSmoothing(settings.frameTime, settings.screenWidth);
    std::vector<float> sweepValues{0.0f};
    for (float rest = 1.0f - k; 1.0f - rest < settings.fullSweep; rest *= 1.0f - k) {
        sweepValues.push_back(1.0f - rest);
        sweepValues.insert(sweepValues.begin(), rest - 1.0f);
    }
    const int sweeps = static_cast<int>(sweepValues.size());
    auto sweepOf = [&](int j) { return sweepValues[static_cast<std::size_t>(j)]; };
    auto sweepBin = [&](float value) {
        auto above = std::lower_bound(sweepValues.begin(), sweepValues.end(), value);
        if (above == sweepValues.end()) return sweeps - 1;
        if (above == sweepValues.begin()) return 0;
        auto below = above - 1;
        return static_cast<int>((value - *below < *above - value ? below : above) - sweepValues.begin());
    };
    const float commands[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
    std::vector<int> nextSweep;  // by sweep and command
    for (int j = 0; j < sweeps; ++j)
        for (float command : commands) nextSweep.push_back(sweepBin(sweepOf(j) + (command - sweepOf(j)) * k));
    auto angleBin = [&](float degrees) {
        int b = static_cast<int>(std::lround(degrees / binDegrees)) % bins;
        return b < 0 ? b + bins : b;
    };

    // Blocked cells: the ball at a bin's angle anywhere over a frame's stretch of depth.
    std::vector<std::uint8_t> blocked(static_cast<std::size_t>(frames * bins), 0);
    for (int n = 0; n < frames; ++n) {
        const float z0 = line.z[static_cast<std::size_t>(n)];
        const float z1 = n + 1 < frames ? line.z[static_cast<std::size_t>(n + 1)] : z0;
        const int samples = std::max(1, static_cast<int>(std::ceil((z1 - z0) / 0.1f)));
        for (const Group& group : tile.groups) {
            if (z1 < group.nearZ - beyond || z0 > group.farZ + beyond) continue;
            for (const Box& box : group.boxes)
                for (int b = 0; b < bins; ++b) {
                    auto& cell = blocked[static_cast<std::size_t>(n * bins + b)];
                    for (int i = 0; i <= samples && !cell; ++i) {
                        const float z = z0 + (z1 - z0) * static_cast<float>(i) / static_cast<float>(samples);
                        if (Touches(box, angleOf(b), z, speed, ball, settings.clearance)) cell = 1;
                    }
                }
        }
    }
    auto isBlocked = [&](int n, int b) { return blocked[static_cast<std::size_t>(n * bins + b)] != 0; };

    // The states from which the ball gets through, from the last frame back.
    std::vector<std::uint8_t> through(static_cast<std::size_t>(frames * bins * sweeps), 0);
    auto cell = [&](int n, int b, int j) -> std::uint8_t& {
        return through[(static_cast<std::size_t>(n) * static_cast<std::size_t>(bins) + static_cast<std::size_t>(b)) *
                           static_cast<std::size_t>(sweeps) + static_cast<std::size_t>(j)];
    };
    for (int b = 0; b < bins; ++b)
        for (int j = 0; j < sweeps; ++j) cell(frames - 1, b, j) = isBlocked(frames - 1, b) ? 0 : 1;
    std::vector<float> turnPerFrame(static_cast<std::size_t>(sweeps));
    for (int n = frames - 2; n >= 0; --n) {
        const float stepSeconds = static_cast<float>(line.steps[static_cast<std::size_t>(n)]) * settings.physicsStep;
        for (int j = 0; j < sweeps; ++j)
            turnPerFrame[static_cast<std::size_t>(j)] =
                Game::Player::TurnRate(sweepOf(j) * ball.maxSweep, ball.maxSweep, ball.maxRotateSpeed) * stepSeconds;
        for (int b = 0; b < bins; ++b) {
            if (isBlocked(n, b)) continue;
            for (int j = 0; j < sweeps; ++j) {
                // This frame's physics steps turn by the sweep as it stands; then the sweep
                // moves toward the command.
                const int next = angleBin(angleOf(b) + turnPerFrame[static_cast<std::size_t>(j)]);
                bool ok = cell(n + 1, next, j) != 0;
                for (std::size_t c = 0; c < std::size(commands) && !ok; ++c)
                    ok = cell(n + 1, next, nextSweep[static_cast<std::size_t>(j) * std::size(commands) + c]) != 0;
                cell(n, b, j) = ok ? 1 : 0;
            }
        }
    }

    // From each start, straight on (no sweep) for as long as a way through remains.
    const int still = sweepBin(0.0f);
    for (std::size_t g = 0; g < tile.groups.size(); ++g) {
        const float seenAt = g == 0 ? -leadIn : tile.groups[g - 1].farZ + ball.radius;
        int seen = 0;
        while (seen + 1 < frames && line.z[static_cast<std::size_t>(seen)] < seenAt) ++seen;
        // Where the ball can be: anywhere before the first group; in a straight way
        // through the group before, for the others.
        std::vector<int> starts;
        for (int b = 0; b < bins; ++b) {
            bool clear = true;
            if (g > 0) {
                const Group& before = tile.groups[g - 1];
                for (int n = 0; n <= seen && clear; ++n) {
                    const float z0 = line.z[static_cast<std::size_t>(n)];
                    if (n + 1 < frames && line.z[static_cast<std::size_t>(n + 1)] < before.nearZ - beyond) continue;
                    if (z0 > before.farZ + beyond) break;
                    clear = !isBlocked(n, b);
                }
            }
            if (clear) starts.push_back(b);
        }
        GroupMargin& margin = margins[g];
        margin.seconds = std::numeric_limits<float>::max();
        for (int b : starts) {
            int latest = -1;
            for (int n = seen; n < frames && !isBlocked(n, b); ++n)
                if (cell(n, b, still)) latest = n;
            const float seconds = latest < 0 ? -1.0f : static_cast<float>(latest - seen) * settings.frameTime;
            if (seconds < margin.seconds) {
                margin.seconds = seconds;
                margin.worstAngle = angleOf(b);
            }
        }
        if (starts.empty()) margin.seconds = std::numeric_limits<float>::max();
    }
    return margins;
}

}  // namespace fairness
