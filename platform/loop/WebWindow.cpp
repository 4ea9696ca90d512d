#include "platform/loop/WindowPlatform.h"

#include "platform/loop/WindowBackend.h"

namespace engine {

std::span<const WindowPlatform::ContextKind> WindowPlatform::ContextKinds() {
    static constexpr ContextKind kinds[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};  // WebGL 2
    return kinds;
}

// A page's canvas has no icon of its own: the page's are in its manifest.
void WindowPlatform::SetIcon(SDL_Window*, const std::string&) {}

// A page has no desktop to show a dialog on.
bool WindowBackend::ShowError(const std::string&, const std::string&) { return false; }

}  // namespace engine
