/*
 * Keeps a renderer in the shared registry while it is enabled; the render module walks that list
 * for each camera.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderRegistry.h"
#include "platform/render/SortingLayers.h"

namespace engine {

detail::RenderRegistry& detail::RenderRegistry::Get() {
    static RenderRegistry registry;
    return registry;
}

int Renderer::SortingLayerValue() const { return SortingLayers::ValueOf(_sortingLayerName); }

// An override must call this, as ParticleSystem does, or the renderer is never collected.
void Renderer::OnEnable() { detail::RenderRegistry::Get().renderers.Add(this); }

void Renderer::OnDisable() { detail::RenderRegistry::Get().renderers.Remove(this); }

}  // namespace engine
