/*
 * Runs bursts of particles on the CPU and writes them as camera-facing quads. Play fills the
 * particle list, Simulate moves, ages and removes its entries each frame, and Collect reads it for
 * each camera without changing it. An empty burst, Stop and the death of the last particle all end
 * in Finish, which may destroy the owner. Positions are in world space, so moving the object later
 * does not drag along particles already in flight.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/RenderBatch.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem, "ParticleSystem");

void ParticleSystem::DescribeFields(FieldList<ParticleSystem>& f) {
    Renderer::DescribeFields(f);
    f.Add("burstCount", &ParticleSystem::_burstCount);
    f.Add("lifetime", &ParticleSystem::_lifetime);
    f.Add("startSpeed", &ParticleSystem::_startSpeed);
    f.Add("startSize", &ParticleSystem::_startSize);
    f.Add("sizeOverLifetime", &ParticleSystem::_sizeOverLifetime);
    f.Add("startColor", &ParticleSystem::_startColor);
    f.Add("colorOverLifetime", &ParticleSystem::_colorOverLifetime);
    f.Add("gravity", &ParticleSystem::_gravity);
    f.Add("emitRadius", &ParticleSystem::_emitRadius);
    f.Add("playOnEnable", &ParticleSystem::_playOnEnable);
    f.Add("destroyWhenDone", &ParticleSystem::_destroyWhenDone);
    f.Add("randomSeed", &ParticleSystem::_randomSeed);
    f.Add("material", &ParticleSystem::_material);
}

// ---- Playing

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (_playOnEnable) Play();
}

void ParticleSystem::OnUpdate() { Simulate(Time::DeltaTime()); }

// A state of 0 means "not seeded yet"; the seed is read at the first draw. The state then carries
// on from play to play, so a second burst differs from the first.
float ParticleSystem::NextRandom() {
    if (_random == 0) {
        // A seed of its own: differs between systems, the same in every run.
        std::uint64_t seed = _randomSeed != 0 ? static_cast<std::uint64_t>(static_cast<std::uint32_t>(_randomSeed)) : Id().index;
        // The added constant gives a nonzero state even for seed 0. Xorshift maps 0 to 0, so it
        // could never leave that state.
        _random = seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
    }
    // xorshift64*
    _random ^= _random >> 12;
    _random ^= _random << 25;
    _random ^= _random >> 27;
    // The shift keeps the top 24 bits, which a float holds exactly. The largest result is 16777215
    // / 16777216, still below 1.
    return static_cast<float>((_random * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
    // Playing again while a burst is in flight replaces it; the old particles do not finish their
    // lives.
    _particles.clear();
    Vector3 origin = GetTransform().Position();
    int count = std::max(_burstCount, 0);
    _particles.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A uniform direction on the sphere: uniform height and uniform angle around.
        float z = NextRandom() * 2.0f - 1.0f;
        float angle = NextRandom() * 6.283185307179586f;
        // The radius of the unit sphere's circle at height z: z = 0.6 gives 0.8, so the direction
        // has length 1.
        float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        Vector3 direction(ring * std::cos(angle), ring * std::sin(angle), z);
        float speed = _startSpeed.x + (_startSpeed.y - _startSpeed.x) * NextRandom();
        // One direction serves both offset and velocity: particles start on a sphere of radius
        // _emitRadius and fly straight outward.
        _particles.push_back({origin + direction * _emitRadius, direction * speed, 0.0f});
    }
    _playing = true;
    if (_particles.empty()) Finish();
}

void ParticleSystem::Stop() {
    // Without this check, stopping an idle system with _destroyWhenDone set would destroy its
    // object.
    if (!_playing) return;
    _particles.clear();
    Finish();
}

void ParticleSystem::Finish() {
    _playing = false;
    if (_destroyWhenDone) Destroy(Owner());
}

void ParticleSystem::Simulate(float seconds) {
    // A zero step, as in a paused game, leaves the particles frozen.
    if (!_playing || seconds <= 0.0f) return;
    for (Particle& particle : _particles) {
        particle.age += seconds;
        // Velocity changes before position, so gravity acts within the same step: from rest, with
        // gravity 10 and a step of 0.1, velocity becomes -1 and the particle drops 0.1.
        particle.velocity.y -= _gravity * seconds;
        particle.position += particle.velocity * seconds;
    }
    // An age equal to the lifetime counts as dead. The lifetime is read now, so shortening it also
    // ends particles already in flight.
    std::erase_if(_particles, [&](const Particle& particle) { return particle.age >= _lifetime; });
    if (_particles.empty()) Finish();
}

float ParticleSystem::SizeAt(float age) const {
    // A lifetime of zero or less counts as the end of life and avoids the division. With size 0.3,
    // factors 1 to 0 and lifetime 1, age 0.25 gives 0.3 × 0.75 = 0.225.
    float t = _lifetime > 0.0f ? math::Clamp01(age / _lifetime) : 1.0f;
    return _startSize * (_sizeOverLifetime.x + (_sizeOverLifetime.y - _sizeOverLifetime.x) * t);
}

Color ParticleSystem::ColorAt(float age) const {
    float t = _lifetime > 0.0f ? math::Clamp01(age / _lifetime) : 1.0f;
    Color over = _colorOverLifetime.Evaluate(t);
    return {_startColor.r * over.r, _startColor.g * over.g, _startColor.b * over.b, _startColor.a * over.a};
}

// ---- Drawing

void ParticleSystem::Collect(const Camera& camera, RenderBatch& batch) const {
    if (_particles.empty()) return;
    const Transform& view = camera.GetTransform();
    Vector3 right = view.Right(), up = view.Up();
    batch.BeginQuads(static_cast<int>(_particles.size()));
    for (const Particle& particle : _particles) {
        float half = SizeAt(particle.age) * 0.5f;
        std::uint32_t color = PackColor(ColorAt(particle.age));
        Vector3 r = right * half, u = up * half;
        // The corners must go round the quad in this order, because Corner builds its triangles
        // from it.
        batch.Corner(particle.position - r - u, {0, 0}, color);
        batch.Corner(particle.position + r - u, {1, 0}, color);
        batch.Corner(particle.position + r + u, {1, 1}, color);
        batch.Corner(particle.position - r + u, {0, 1}, color);
    }
    const Material& look = _material ? *_material : Material::DefaultParticle();
    // The whole system is one draw item, sorted by the object's position; its particles are drawn
    // in list order, not by depth.
    batch.EndQuads(*this, look, nullptr, camera.DistanceAhead(GetTransform().Position()));
}

}  // namespace engine
