#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quaternion AngleAxis(float degrees, Vector3 axis) {
    float length = glm::length(axis);
    if (length < 1e-12f) return Identity();
    return glm::angleAxis(degrees * Deg2Rad, axis / length);
}

Quaternion Euler(Vector3 degrees) {
    Quaternion qx = AngleAxis(degrees.x, Right());
    Quaternion qy = AngleAxis(degrees.y, Up());
    Quaternion qz = AngleAxis(degrees.z, Forward());
    return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}
}  // namespace

Vector3 EulerAngles(Quaternion q) {
    // Decompose R = Ry * Rx * Rz. With m = mat3(q) (column-major, m[col][row]):
    // m[2][1] = -sin(x); m[2][0] = cos(x) sin(y); m[2][2] = cos(x) cos(y);
    // m[0][1] = cos(x) sin(z); m[1][1] = cos(x) cos(z).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999995f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole remaining turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    if (glm::dot(a, b) < 0.0f) b = -b;
    Quaternion blended(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                       a.z + (b.z - a.z) * t);
    return glm::normalize(blended);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

float MoveTowards(float current, float target, float maxDelta) {
    // Steps that add up to the distance in exact arithmetic (three of 0.1 / 0.3) can fall a
    // rounding short in floats; within a millionth of the target counts as arriving.
    const float slack = 1e-6f * std::max(1.0f, std::abs(target));
    if (std::abs(target - current) <= maxDelta + slack) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

bool Approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-37f * 8);
}

}  // namespace engine::math
