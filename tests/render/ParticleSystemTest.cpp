// The burst emitter: plays where it is enabled, lives in game time, and finishes.

#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::ParticleSystem;
using engine::Vector3;

class ParticleSystemTest : public testing_support::HeadlessTest {
protected:
    ParticleSystem& MakeEffect(Vector3 position, bool active = true) {
        auto& object = engine::SceneObject::Create("Effect");
        // Activity and position are set before the component is added, because an effect on an
        // active object plays as soon as it is added. Passing false gives the test time to change
        // the settings before the first burst.
        object.SetActive(active);
        object.GetTransform().SetPosition(position);
        auto& effect = object.AddComponent<ParticleSystem>();
        return effect;
    }
};

TEST_F(ParticleSystemTest, EnablingPlaysABurstThatSpreadsAtItsSpeedsAndDiesAfterItsLifetime) {
    auto& effect = MakeEffect({1, 2, 3}, false);
    effect.SetBurstCount(50);
    effect.SetStartSpeed({2, 4});
    effect.SetLifetime(0.5f);
    EXPECT_EQ(effect.ParticleCount(), 0);
    // Activating the object starts the burst, with the count, speed and lifetime set above.
    effect.Owner().SetActive(true);
    ASSERT_EQ(effect.ParticleCount(), 50);
    EXPECT_TRUE(effect.IsPlaying());
    for (const auto& particle : effect.Particles()) EXPECT_EQ(particle.position, Vector3(1, 2, 3));

    // Two steps of 0.1 make 0.2 seconds, so speeds of 2 to 4 carry a particle 0.4 to 0.8 units.
    // The 1e-4 allows for float rounding.
    StepFrames(2, 0.1);
    Vector3 mean(0.0f);
    for (const auto& particle : effect.Particles()) {
        float travelled = glm::length(particle.position - Vector3(1, 2, 3));
        EXPECT_GE(travelled, 2 * 0.2f - 1e-4f);
        EXPECT_LE(travelled, 4 * 0.2f + 1e-4f);
        mean += particle.position - Vector3(1, 2, 3);
    }
    // Directions spread all round nearly cancel in the mean. If the 50 particles went one way, its
    // length would be at least 0.4.
    EXPECT_LT(glm::length(mean / 50.0f), 0.15f);  // every way, not one way

    // Brings the age to 0.6 seconds, past the lifetime of 0.5.
    StepFrames(4, 0.1);
    EXPECT_EQ(effect.ParticleCount(), 0);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_TRUE(effect.Owner().IsAlive());  // it stays unless told to go
}

TEST_F(ParticleSystemTest, DestroyWhenDoneRemovesTheObjectAfterTheLastParticleOrOnStop) {
    // These references read as empty once their object is destroyed, so they can be tested after
    // the plain references in the block would no longer be valid.
    engine::Ref<engine::SceneObject> dying, stopped;
    {
        auto& effect = MakeEffect({0, 0, 0});
        effect.SetDestroyWhenDone(true);
        effect.SetLifetime(0.3f);
        // The effect already played on being added, before its lifetime was set to 0.3. Play
        // starts a burst under the new settings.
        effect.Play();
        dying = &effect.Owner();
        auto& other = MakeEffect({0, 0, 0});
        other.SetDestroyWhenDone(true);
        stopped = &other.Owner();
        other.Stop();
    }
    Step(0.1);
    // Stop alone is enough to remove an object marked this way, while the other effect is only 0.1
    // into its 0.3 seconds.
    EXPECT_FALSE(stopped);
    EXPECT_TRUE(dying);
    // Time stands still at time scale 0, and so do the particles.
    engine::Time::SetTimeScale(0.0f);
    // A full second of steps adds no game time, so the age stays at 0.1. The three steps at scale
    // 1 then take it to 0.4, past the lifetime.
    StepFrames(10, 0.1);
    EXPECT_TRUE(dying);
    engine::Time::SetTimeScale(1.0f);
    StepFrames(3, 0.1);
    EXPECT_FALSE(dying);
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheParticlesAge) {
    auto& effect = MakeEffect({0, 0, 0});
    effect.SetLifetime(2.0f);
    effect.SetStartSize(0.5f);
    effect.SetSizeOverLifetime({1.0f, 3.0f});
    effect.SetStartColor({1, 0.5f, 1, 1});
    effect.SetColorOverLifetime(engine::Gradient::Between({1, 1, 1, 1}, {0, 1, 0, 0}));
    // Size is the start size times the factor for age over lifetime. At age 1 of 2 the factor is
    // halfway from 1 to 3, so 0.5 * 2 = 1. Age 5 is held at the end: 0.5 * 3 = 1.5.
    EXPECT_FLOAT_EQ(effect.SizeAt(0.0f), 0.5f);
    EXPECT_FLOAT_EQ(effect.SizeAt(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(effect.SizeAt(5.0f), 1.5f);
    // Halfway the gradient gives (0.5, 1, 0.5, 0.5). Multiplied by the start colour, green becomes
    // 1 * 0.5, so it is the start colour that halves green and the gradient that halves red and
    // alpha.
    engine::Color half = effect.ColorAt(1.0f);
    EXPECT_FLOAT_EQ(half.r, 0.5f);
    EXPECT_FLOAT_EQ(half.g, 0.5f);
    EXPECT_FLOAT_EQ(half.a, 0.5f);
}

TEST_F(ParticleSystemTest, EffectsDoNotShiftTheGamesRandomNumbers) {
    engine::Random::Seed(7);
    float expected = engine::Random::Value();
    // The same seed again, so the next value drawn from the game's sequence must equal expected,
    // unless the bursts in between took numbers from it.
    engine::Random::Seed(7);
    MakeEffect({0, 0, 0}).SetBurstCount(100);  // plays as it is added: 20 particles
    MakeEffect({0, 0, 0}).Play();
    EXPECT_EQ(engine::Random::Value(), expected);
}

}  // namespace
