/*
 * Gives each test a fresh engine on a headless backend and drives it by hand, frame by frame.
 * Set-up first resets the log, random and settings state held outside the engine, then builds the
 * engine through the same restart a test may call midway. Stepping needs that engine to exist.
 */
#include "tests/support/HeadlessFixture.h"

#include "platform/ads/AdsModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/storage/StorageModule.h"
#include "platform/storage/StoredSettings.h"
#include "platform/remote_config/RemoteConfig.h"
#include "platform/ui/UiModule.h"

namespace testing_support {

void HeadlessTest::SetUp() {
    engine::Log::SetConsoleOutput(false);
    engine::Log::ClearRecords();
    engine::Random::Seed(12345);
    // Each test starts with an empty store in memory; a test that needs a file opens one.
    engine::StoredSettings::Close();
    engine::StoredSettings::DeleteAll();
    RestartEngine();
}

void HeadlessTest::TearDown() { _engine.reset(); }

void HeadlessTest::RestartEngine() {
    // The old engine goes before its successor is built, so the two never overlap.
    _engine.reset();
    auto backend = std::make_unique<engine::HeadlessBackend>();
    // Taken before the move empties the pointer; the engine owns the backend from then on.
    _backend = backend.get();
    _engine = std::make_unique<engine::Engine>(std::move(backend));
    // Tests read what the UI drew and script the debug overlay.
    engine::InstallUi(*_engine).SetKeepDrawing(true);
    engine::InstallRendering(*_engine);
    engine::InstallRemoteConfig(*_engine);
    engine::InstallStorage(*_engine);
    engine::InstallPhysics(*_engine);
    engine::InstallAudio(*_engine, true);
    engine::InstallAds(*_engine);
}

void HeadlessTest::Step(double frameTime) { _engine->RunFrame(frameTime); }

void HeadlessTest::StepFrames(int count, double frameTime) {
    for (int i = 0; i < count; ++i) Step(frameTime);
}

void HeadlessTest::StepSeconds(double seconds, double frameTime) {
    // Part frames round up: 0.25 s at 0.1 runs 3. The 1e-9 absorbs rounding: ten steps of 0.1 sum
    // to just under 1.0 and would otherwise cost an eleventh.
    for (double passed = 0.0; passed + 1e-9 < seconds; passed += frameTime) Step(frameTime);
}

}  // namespace testing_support
