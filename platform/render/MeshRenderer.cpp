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

// Null is stored as a list with one null entry, not as an empty list; Collect then falls back to
// the default material.
void MeshRenderer::SetSharedMaterial(Material* material) { _materials = {Ref<Material>(material)}; }

namespace {

// How far ahead of the camera a box in the mesh's own space reaches: the distance ahead
// is linear in the mesh's coordinates, so a box's nearest and farthest are its centre's
// less and plus its half size weighed by that slope, axis by axis.
class DepthsOfBoxes {
public:
    DepthsOfBoxes(const Camera& camera, const Matrix4& model) {
        const Vector3 forward = camera.GetTransform().Forward();
        _slope = glm::transpose(glm::mat3(model)) * forward;
        _offset = glm::dot(Vector3(model[3]) - camera.GetTransform().Position(), forward);
    }
    // Nearest (x) and farthest (y).
    Vector2 Of(Vector3 low, Vector3 high) const {
        const float middle = glm::dot(_slope, (low + high) * 0.5f) + _offset;
        const float reach = glm::dot(glm::abs(_slope), (high - low) * 0.5f);
        return {middle - reach, middle + reach};
    }

private:
    Vector3 _slope{0.0f};
    float _offset = 0.0f;
};

// From how far ahead the material paints all of a mesh in the colour the camera clears
// to, so that drawing it there changes no pixel: past its fog's end, where the fog is the
// background's colour; nowhere otherwise.
float HiddenInFogFrom(const Material& material, const Camera& camera) {
    constexpr float Nowhere = std::numeric_limits<float>::infinity();
    const float end = material.FogEnd();
    if (end <= 0.0f || camera.ClearFlags() != CameraClearFlags::SolidColor) return Nowhere;
    const Color fog = material.FogColor(), background = camera.BackgroundColor();
    auto same = [](float a, float b) { return std::abs(a - b) < 0.5f / 255.0f; };
    return same(fog.r, background.r) && same(fog.g, background.g) && same(fog.b, background.b) ? end : Nowhere;
}

// What of the mesh shows: nothing when it lies wholly behind the camera's near plane
// (clipped away: the shaders bend only sideways, never in depth) or wholly past
// `hiddenFrom`; otherwise the indices of its sections from the first to the last that
// are not wholly behind the near plane. Sections past the fog's end are drawn: painted
// in the background's colour they still hide what lies behind them (a far coin, that no
// fog dims, behind the far end's walls). False when nothing shows.
bool ShownIndices(const Mesh& mesh, const DepthsOfBoxes& depths, float nearPlane, float hiddenFrom, int& first, int& count) {
    // Far enough behind the near plane that the GPU's rounding cannot bring a corner back.
    const float behind = nearPlane - 1e-3f * std::max(1.0f, std::abs(nearPlane));
    const Vector2 whole = depths.Of(mesh.BoundsMin(), mesh.BoundsMax());
    if (whole.y < behind || whole.x > hiddenFrom) return false;
    const std::vector<MeshSection>& sections = mesh.Sections();
    first = 0;
    count = mesh.TriangleCount() * 3;
    if (sections.empty() || whole.x >= behind) return true;
    auto shows = [&](const MeshSection& section) { return depths.Of(section.boundsMin, section.boundsMax).y >= behind; };
    std::size_t low = 0, high = sections.size();
    while (low < high && !shows(sections[low])) ++low;
    while (high > low && !shows(sections[high - 1])) --high;
    if (low == high) return false;
    first = sections[low].firstIndex;
    count = sections[high - 1].firstIndex + sections[high - 1].indexCount - first;
    return true;
}

}  // namespace

void MeshRenderer::Collect(const Camera& camera, RenderBatch& batch) const {
    const Mesh* mesh = _mesh.Get();
    if (!mesh || mesh->TriangleCount() == 0) return;
    Matrix4 model = GetTransform().LocalToWorldMatrix();
    float distance = camera.DistanceAhead(Vector3(model * Vector4(mesh->BoundsCenter(), 1.0f)));
    const DepthsOfBoxes depths(camera, model);
    auto add = [&](const Material& material) {
        int first = 0, count = 0;
        if (ShownIndices(*mesh, depths, camera.NearClipPlane(), HiddenInFogFrom(material, camera), first, count))
            batch.AddMesh(*this, *mesh, material, model, distance, first, count);
    };
    bool any = false;
    for (const Ref<Material>& material : _materials) {
        if (!material) continue;
        any = true;
        add(*material);
    }
    if (!any) add(Material::DefaultMesh());
}

}  // namespace engine
