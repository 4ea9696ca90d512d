/*
 * Turns a mesh and its materials into draw items for one camera. Each non-null material adds an
 * item, and these share the mesh, model matrix and distance. The batch keeps pointers to mesh and
 * materials, so both must live until it has been drawn.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderBatch.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer");

void MeshRenderer::DescribeFields(FieldList<MeshRenderer>& f) {
    Renderer::DescribeFields(f);
    f.Add("mesh", &MeshRenderer::_mesh);
    f.Add("materials", &MeshRenderer::_materials);
}

Material* MeshRenderer::SharedMaterial() const { return _materials.empty() ? nullptr : _materials.front().Get(); }

// Null is stored as a list with one null entry, not as an empty list; Collect then falls back to
// the default material.
void MeshRenderer::SetSharedMaterial(Material* material) { _materials = {Ref<Material>(material)}; }

void MeshRenderer::Collect(const Camera& camera, RenderBatch& batch) const {
    const Mesh* mesh = _mesh.Get();
    if (!mesh || mesh->TriangleCount() == 0) return;
    Matrix4 model = GetTransform().LocalToWorldMatrix();
    // Measured to the centre of the mesh's bounds, not to the object's origin, so a mesh modelled
    // away from its pivot sorts by where it appears.
    float distance = camera.DistanceAhead(Vector3(model * Vector4(mesh->BoundsCenter(), 1.0f)));
    bool any = false;
    for (const Ref<Material>& material : _materials) {
        if (!material) continue;
        batch.AddMesh(*this, *mesh, *material, model, distance);
        any = true;
    }
    // Null entries are skipped: {null, A} draws once with A, {null, null} once with the default.
    if (!any) batch.AddMesh(*this, *mesh, Material::DefaultMesh(), model, distance);
}

}  // namespace engine
