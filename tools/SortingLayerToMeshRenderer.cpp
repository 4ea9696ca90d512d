/*
 * Assigns the sorting layer once, at creation, to the MeshRenderer on the same object. Without
 * one, creation throws MissingReferenceError; a later change of the layer name is not applied
 * here.
 */
#include "tools/SortingLayerToMeshRenderer.h"

#include "platform/core/Errors.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(SortingLayerToMeshRenderer, "SortingLayerToMeshRenderer");

void SortingLayerToMeshRenderer::OnCreate() {
    engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer)
        throw engine::MissingReferenceError("SortingLayerToMeshRenderer on '" + Name() + "' needs a MeshRenderer on the same object.");
    renderer->SetSortingLayerName(_layer);
}
