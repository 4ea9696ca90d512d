#pragma once
// Renderer: the base of everything a camera draws (MeshRenderer, SpriteRenderer,
// ParticleSystem). A renderer draws while it is active and enabled, for every camera
// whose culling mask has its object's layer.
//
// Order of drawing, per camera: first the opaque renderers (render queue below 2500),
// grouped by shader and material; then the transparent ones (sprites, particles,
// transparent materials) by sorting layer, then sorting order, then render queue, then
// back to front by their distance ahead of the camera. The sorting layer and order of
// an opaque renderer do not matter: the depth buffer sorts it.

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Fields.h"

namespace engine {

class Camera;
class RenderBatch;

class Renderer : public Behaviour {
public:
    template <class T>
    static void DescribeFields(FieldList<T>& f) {
        f.Add("sortingLayerName", &Renderer::_sortingLayerName);
        f.Add("sortingOrder", &Renderer::_sortingOrder);
    }

    const std::string& SortingLayerName() const { return _sortingLayerName; }
    void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    // The sorting layer's place in the drawing order (SortingLayers::ValueOf).
    int SortingLayerValue() const;

    // For the renderer: adds what this draws, as `camera` sees it, to the batch.
    virtual void Collect(const Camera& camera, RenderBatch& batch) const = 0;

protected:
    Renderer() = default;
    // Subclasses that override these call them first.
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _sortingLayerName = "Default";
    int _sortingOrder = 0;
};

}  // namespace engine
