/*
 * Gives the window code its desktop parts: the OpenGL contexts to choose from, an icon decoded
 * from an image file, and an error box.
 */
#include "platform/loop/WindowPlatform.h"

#include <stb/stb_image.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"
#include "platform/loop/WindowBackend.h"

namespace engine {

std::span<const WindowPlatform::ContextKind> WindowPlatform::ContextKinds() {
    // Static, because the returned span only points at the array.
    static constexpr ContextKind kinds[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
    return kinds;
}

void WindowPlatform::SetIcon(SDL_Window* window, const std::string& file) {
    if (file.empty()) return;
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(file, MediaFileLimit);
    int width = 0, height = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds, matching the surface's 32 bits and its row
    // length of width * 4.
    unsigned char* pixels = bytes ? stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &width, &height, &channels, 4) : nullptr;
    if (!pixels) {
        Log::Warning("The window's icon \"{0}\" cannot be read", file);
        return;
    }
    // The surface borrows the pixels without copying them, so they are freed after it.
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

bool WindowBackend::ShowError(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace engine
