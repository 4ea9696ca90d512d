// Contact detection: one ball among 2,000 boxes, one physics step per iteration (the
// colliders following their objects, Bullet's detection and the gathering of begins).

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/HeadlessBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneObject.h"

namespace {

constexpr int kRows = 50;
constexpr int kColumns = 40;  // 2,000 boxes, 2 units apart

engine::Transform& BuildField() {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            auto& box = engine::SceneObject::Create("Box");
            box.SetLayer(12);
            box.GetTransform().SetPosition(engine::Vector3(column * 2.0f, 0.0f, row * 2.0f));
            box.AddComponent<engine::BoxCollider>();
        }
    }
    auto& ball = engine::SceneObject::Create("Ball");
    ball.AddComponent<engine::RigidBody>();
    ball.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
    return ball.GetTransform();
}

// range(0): 1 when the ball runs along a row of boxes (contacts begin and end), 0 when it rests.
void SphereAmongBoxesPerStep(benchmark::State& state) {
    engine::Log::SetConsoleOutput(false);
    engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
    engine::PhysicsModule& physics = engine::InstallPhysics(engine);
    engine::Transform& ball = BuildField();
    ball.SetPosition(engine::Vector3(0.0f, 0.0f, 1.0f));
    engine.RunFrame(0.02);
    const bool moving = state.range(0) != 0;
    float z = 0.0f;
    for (auto _ : state) {
        if (moving) {
            z = z >= kRows * 2.0f ? 0.0f : z + 0.25f;
            ball.SetPosition(engine::Vector3(0.0f, 0.0f, z));
        }
        physics.AfterPhysicsStep();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SphereAmongBoxesPerStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
