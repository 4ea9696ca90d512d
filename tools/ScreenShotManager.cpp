#include "tools/ScreenShotManager.h"

#include <fmt/format.h>

#include <filesystem>
#include <string>

#include "platform/app/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(ScreenShotManager, "ScreenShotManager");

namespace {

// "Screenshot_{0:yyyyMMdd_Hmmss}.png": the hour without a leading zero, the rest padded.
std::string FileNameAt(const engine::DateTime& t) {
    return fmt::format("Screenshot_{:04}{:02}{:02}_{}{:02}{:02}.png", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// The folder that holds the persistent data folder, as a full path.
std::filesystem::path CaptureFolder() {
    std::filesystem::path data = engine::Application::PersistentDataPath().lexically_normal();
    if (!data.has_filename()) data = data.parent_path();  // "…/data/" names the same folder as "…/data"
    const std::filesystem::path parent = data.parent_path();
    // A data folder given relative to the working folder has that folder above it.
    return parent.empty() ? std::filesystem::current_path() : std::filesystem::absolute(parent);
}

}  // namespace

void ScreenShotManager::OnStart() { engine::Log::Info("{0}", engine::Application::PersistentDataPath().string()); }

void ScreenShotManager::OnLateUpdate() {
    if (engine::Input::KeyDown(engine::Key::C)) StartRoutine(Capture());
}

engine::Routine ScreenShotManager::Capture() {
    co_await engine::WaitEndOfFrame();
    const std::filesystem::path file = CaptureFolder() / FileNameAt(engine::Clock::ToDateTime(engine::Clock::LocalNowTicks()));
    engine::ScreenCapture::CaptureScreenshot(file.string());
    // The platform writes the file later in this frame; this only says it was asked for.
    engine::Log::Info("Screen Shot Captured");
}
