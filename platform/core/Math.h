#pragma once
// Vector, rotation and colour types used everywhere, with the few helpers that the
// engine and the game share. Rotations in euler degrees use the order z, then x, then y
// (a rotation about z is applied first), which is what content and the game assume.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// An RGBA colour with components in [0, 1].
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace math {

inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

inline Vector3 Right() { return {1, 0, 0}; }
inline Vector3 Up() { return {0, 1, 0}; }
inline Vector3 Forward() { return {0, 0, 1}; }

// The identity rotation.
inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

// A rotation of `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quaternion AngleAxis(float degrees, Vector3 axis);

// Euler degrees (x, y, z) to a rotation and back. Order: z first, then x, then y.
Quaternion Euler(Vector3 degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// Each angle in [0, 360).
Vector3 EulerAngles(Quaternion rotation);

// The normalised linear blend of two rotations, t clamped to [0, 1].
Quaternion Lerp(Quaternion a, Quaternion b, float t);

float Clamp01(float v);
float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
// `current` moved by at most maxDelta toward `target`, landing on it when within reach
// (a rounding short of it counts as within reach).
float MoveTowards(float current, float target, float maxDelta);
// The shortest signed angle in degrees from `current` to `target`, in (-180, 180].
float DeltaAngle(float current, float target);
float Repeat(float t, float length);
bool Approximately(float a, float b);

}  // namespace math
}  // namespace engine
