/*
 * Captures the object's camera to a PNG when C is pressed. The path runs from OnUpdate through
 * TakeScreenShot to RenderInto, which draws off screen, encodes the image and passes the bytes to
 * WriteFile. The steps below TakeScreenShot report failure by throwing, and it alone turns that
 * into a log entry and an empty result.
 */
#include "tools/ObjectIconCreator.h"

#include <exception>
#include <filesystem>
#include <vector>

#include "platform/core/ConfinedPath.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(ObjectIconCreator, "ObjectIconCreator");

namespace {

// The icon's name comes from a scene file: it names a file inside the working folder and
// nothing else (no absolute path, no '..', no symbolic link on the way).
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    // An empty string means success, so a failed folder lookup and a failed write end in the same
    // exception.
    std::string problem = error ? error.message() : engine::paths::WriteInside(folder, path, bytes);
    if (!problem.empty()) throw engine::InvalidOperationError("Cannot write the icon file '" + path + "': " + problem);
}

}  // namespace

void ObjectIconCreator::OnCreate() { _camera = GetComponent<engine::Camera>(); }

void ObjectIconCreator::OnUpdate() {
    if (engine::Input::KeyDown(engine::Key::C)) TakeScreenShot();
}

std::string ObjectIconCreator::TakeScreenShot() {
    try {
        RenderInto(_iconName);
        return _iconName;
    } catch (const std::exception& error) {
        engine::Log::Error("{0}", error.what());
        return "";
    }
}

void ObjectIconCreator::RenderInto(const std::string& path) {
    engine::Camera* camera = _camera.Get();
    if (!camera) throw engine::MissingReferenceError("ObjectIconCreator on '" + Name() + "' has no camera to render.");

    const int height = camera->PixelHeight();
    // The cast drops the fraction: an aspect of 1.5 at height 101 gives 151.5 and so 151 pixels.
    const int width = static_cast<int>(camera->Aspect() * static_cast<float>(height));

    std::vector<std::uint8_t> png;
    {
        engine::RenderTexture target(width, height, 24);
        camera->SetTargetTexture(&target);
        engine::Texture image(width, height);
        image.SetMipMaps(false);

        camera->Render();
        // ReadPixels copies from the active render texture, so the target is made active first,
        // once the camera has drawn into it.
        engine::RenderTexture::SetActive(&target);
        image.ReadPixels({0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, 0, 0);

        camera->SetTargetTexture(nullptr);
        engine::RenderTexture::SetActive(nullptr);
        target.Release();
        // Works after the release because the pixels were already copied into the image.
        png = image.EncodeToPng();
    }
    WriteFile(path, png);
}
