#pragma once
// ParticleSystem: a burst emitter. Play() sends `burstCount` particles from the object's
// position (within `emitRadius` of it) in random directions at a speed drawn from
// `startSpeed` (min, max); they live `lifetime` seconds of game time in world space,
// fall by `gravity` units/s², and are drawn as quads that face the camera. Over its life
// a particle's size goes from startSize × sizeOverLifetime.x to × .y, and its colour is
// startColor × colorOverLifetime at its age ÷ lifetime.
//
// With playOnEnable it plays whenever it is enabled (so a clone of an effect template
// plays where it is cloned). When the last particle of a play has died the system stops;
// with destroyWhenDone its object is then destroyed. Stop() ends a play at once: its
// particles vanish and the same happens as when they all died.
//
// The random directions and speeds come from the system's own generator (randomSeed, 0:
// a seed of its own), so effects never shift the game's random numbers.

#include <cstdint>
#include <vector>

#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace engine {

struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    float age = 0.0f;
};

class ParticleSystem : public Renderer {
public:
    static void DescribeFields(FieldList<ParticleSystem>& f);

    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Advances the particles by `seconds` (the frame does it with the frame time).
    void Simulate(float seconds);

    // A particle's size and colour at its age.
    float SizeAt(float age) const;
    Color ColorAt(float age) const;

    // ---- Settings (each read when it is used: the burst at Play, the rest every frame)
    int BurstCount() const { return _burstCount; }
    void SetBurstCount(int count) { _burstCount = count; }
    float Lifetime() const { return _lifetime; }
    void SetLifetime(float seconds) { _lifetime = seconds; }
    // Units per second, the least and the most.
    Vector2 StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(Vector2 range) { _startSpeed = range; }
    float StartSize() const { return _startSize; }
    void SetStartSize(float size) { _startSize = size; }
    // Factors of the start size at birth (x) and at death (y), linear between.
    Vector2 SizeOverLifetime() const { return _sizeOverLifetime; }
    void SetSizeOverLifetime(Vector2 factors) { _sizeOverLifetime = factors; }
    Color StartColor() const { return _startColor; }
    void SetStartColor(Color color) { _startColor = color; }
    const Gradient& ColorOverLifetime() const { return _colorOverLifetime; }
    void SetColorOverLifetime(Gradient gradient) { _colorOverLifetime = std::move(gradient); }
    float Gravity() const { return _gravity; }
    void SetGravity(float unitsPerSecondSquared) { _gravity = unitsPerSecondSquared; }
    float EmitRadius() const { return _emitRadius; }
    void SetEmitRadius(float radius) { _emitRadius = radius; }
    bool PlayOnEnable() const { return _playOnEnable; }
    void SetPlayOnEnable(bool play) { _playOnEnable = play; }
    bool DestroyWhenDone() const { return _destroyWhenDone; }
    void SetDestroyWhenDone(bool destroy) { _destroyWhenDone = destroy; }
    // Null: Particles/Unlit with a soft round dot.
    Material* SharedMaterial() const { return _material.Get(); }
    void SetSharedMaterial(Material* material) { _material = Ref<Material>(material); }

    void Collect(const Camera& camera, RenderBatch& batch) const override;

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    float NextRandom();  // in [0, 1)
    void Finish();

    int _burstCount = 20;
    float _lifetime = 1.0f;
    Vector2 _startSpeed{2.0f, 5.0f};
    float _startSize = 0.3f;
    Vector2 _sizeOverLifetime{1.0f, 0.0f};
    Color _startColor = Color::White();
    Gradient _colorOverLifetime = Gradient::Between(Color::White(), Color::Clear());
    float _gravity = 0.0f;
    float _emitRadius = 0.0f;
    bool _playOnEnable = true;
    bool _destroyWhenDone = false;
    int _randomSeed = 0;
    Ref<Material> _material;

    std::vector<Particle> _particles;
    bool _playing = false;
    std::uint64_t _random = 0;
};

}  // namespace engine
