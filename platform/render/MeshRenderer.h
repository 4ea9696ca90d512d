#pragma once
// MeshRenderer: draws a mesh with the object's transform, once per material (with none,
// in plain white). The mesh and the materials belong to someone else: assets, or the
// code that made them.
//
// In content: { "type": "MeshRenderer", "mesh": { "asset": "meshes/Tube" },
//               "materials": [ { "asset": "materials/Background" } ],
//               "sortingLayerName": "Default", "sortingOrder": 0 }

#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    static void DescribeFields(FieldList<MeshRenderer>& f);

    Mesh* GetMesh() const { return _mesh.Get(); }
    void SetMesh(Mesh* mesh) { _mesh = Ref<Mesh>(mesh); }
    // The first material, or null.
    Material* SharedMaterial() const;
    // Makes `material` the only one.
    void SetSharedMaterial(Material* material);
    const std::vector<Ref<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials) { _materials = std::move(materials); }

    void Collect(const Camera& camera, RenderBatch& batch) const override;

private:
    Ref<Mesh> _mesh;
    std::vector<Ref<Material>> _materials;
};

}  // namespace engine
