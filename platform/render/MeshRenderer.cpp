#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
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

void MeshRenderer::SetSharedMaterial(Material* material) { _materials = {Ref<Material>(material)}; }

namespace {

// Whether a material's fog would paint the whole mesh in the colour the camera clears to:
// all of it lies beyond the fog's end, so drawing it changes no pixel.
bool LostInFog(const Material& material, const Camera& camera, float nearest) {
    const float end = material.FogEnd();
    if (end <= 0.0f || nearest <= end || camera.ClearFlags() != CameraClearFlags::SolidColor) return false;
    const Color fog = material.FogColor(), background = camera.BackgroundColor();
    auto same = [](float a, float b) { return std::abs(a - b) < 0.5f / 255.0f; };
    return same(fog.r, background.r) && same(fog.g, background.g) && same(fog.b, background.b);
}

// The nearest view depth of any corner of the mesh's bounds.
float NearestDepth(const Camera& camera, const Matrix4& model, const Mesh& mesh) {
    const Vector3 low = mesh.BoundsMin(), high = mesh.BoundsMax();
    float nearest = std::numeric_limits<float>::max();
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 at((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z);
        nearest = std::min(nearest, camera.DistanceAhead(Vector3(model * Vector4(at, 1.0f))));
    }
    return nearest;
}

}  // namespace

void MeshRenderer::Collect(const Camera& camera, RenderBatch& batch) const {
    const Mesh* mesh = _mesh.Get();
    if (!mesh || mesh->TriangleCount() == 0) return;
    Matrix4 model = GetTransform().LocalToWorldMatrix();
    float distance = camera.DistanceAhead(Vector3(model * Vector4(mesh->BoundsCenter(), 1.0f)));
    bool any = false;
    float nearest = 0.0f;  // worked out when a material has fog
    bool nearestKnown = false;
    for (const Ref<Material>& material : _materials) {
        if (!material) continue;
        any = true;
        if (material->FogEnd() > 0.0f) {
            if (!nearestKnown) nearest = NearestDepth(camera, model, *mesh);
            nearestKnown = true;
            if (LostInFog(*material, camera, nearest)) continue;
        }
        batch.AddMesh(*this, *mesh, *material, model, distance);
    }
    if (!any) batch.AddMesh(*this, *mesh, Material::DefaultMesh(), model, distance);
}

}  // namespace engine
