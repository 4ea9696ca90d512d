/*
 * Registers four components and one asset under the names that content files use, and holds the
 * single log of TestRecorder creations, which lives as long as the process.
 */
#include "tests/platform/scene/ContentTypes.h"

#include "platform/scene/TypeRegistry.h"

namespace content_test {

std::vector<std::string>& TestRecorder::Calls() {
    static std::vector<std::string> calls;
    return calls;
}

void TestRecorder::OnCreate() { Calls().push_back(Name() + ".OnCreate"); }

ENGINE_REGISTER_COMPONENT(TestSpawner, "TestSpawner");
ENGINE_REGISTER_COMPONENT(TestTile, "TestTile");
ENGINE_REGISTER_COMPONENT(TestAnchored, "TestAnchored");
ENGINE_REGISTER_COMPONENT(TestRecorder, "TestRecorder");
ENGINE_REGISTER_ASSET(TestSettings, "TestSettings");

}  // namespace content_test
