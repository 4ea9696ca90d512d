#pragma once
// A test fixture with a fresh headless engine per test: create objects, step frames
// with chosen frame times, script input and read the log.
//
//   TEST_F(HeadlessTest, Example) {
//       auto& object = engine::SceneObject::Create("Probe");
//       StepFrames(3, 0.02);
//       EXPECT_TRUE(Logged("something"));
//   }

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/input/ScriptedInput.h"
#include "platform/loop/Engine.h"
#include "platform/loop/HeadlessBackend.h"

namespace testing_support {

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Engine& GetEngine() { return *_engine; }
    engine::HeadlessBackend& Backend() { return *_backend; }
    engine::ScriptedInput& Script() { return _backend->Script(); }

    // One frame of `frameTime` real seconds.
    void Step(double frameTime = 1.0 / 60.0);
    void StepFrames(int count, double frameTime = 1.0 / 60.0);
    // Frames of `frameTime` until at least `seconds` have passed.
    void StepSeconds(double seconds, double frameTime = 1.0 / 60.0);

    bool Logged(std::string_view fragment) const { return engine::Log::Contains(fragment); }
    bool Logged(std::string_view fragment, engine::LogLevel level) const { return engine::Log::Contains(fragment, level); }
    std::size_t ErrorCount() const { return engine::Log::Count(engine::LogLevel::Error); }

    // Replaces the engine with a fresh one (as a restart of the program would).
    void RestartEngine();

private:
    engine::HeadlessBackend* _backend = nullptr;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace testing_support
