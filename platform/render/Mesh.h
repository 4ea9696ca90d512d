#pragma once
// Mesh: triangles over vertices with positions, normals, texture coordinates and colours
// (normals, UVs and colours are optional: empty, or one per position). Indices list the
// triangles three by three. The renderer uploads a mesh on first use and again after
// any setter changed it (Revision()).
//
// Front faces: seen from the side their normal points to, a triangle's corners run
// counter-clockwise on screen (x right, y up). The built-in shapes follow it:
//   Quad           in the xy plane, centred, facing -z (towards a camera that looks along +z)
//   Cube           centred, faces outward
//   OpenCylinder   the tube: around the z axis from z = 0 to its length, no caps; faces
//                  inward (seen from inside) unless told otherwise; u runs once around
//                  (from +x towards +y), v along the length, each times uvScale; one
//                  section (below) a ring of cells, from z = 0 on
//
// As an asset, content/resources/<path>.json (Resources::Load<Mesh>(path)) names a shape:
//   { "type": "Mesh", "shape": "OpenCylinder", "radius": 5, "length": 40, "segments": 48,
//     "lengthSegments": 8, "uvScale": [1, 4], "inward": true }
//   { "type": "Mesh", "shape": "Quad", "size": [1, 1] }      { "shape": "Cube", "size": [1, 1, 1] }

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace engine {

// A run of a mesh's triangles, in index order, and the box around their corners.
struct MeshSection {
    int firstIndex = 0;
    int indexCount = 0;
    Vector3 boundsMin{0.0f}, boundsMax{0.0f};
};

struct CylinderShape {
    float radius = 5.0f;
    float length = 10.0f;
    int segments = 32;       // around
    int lengthSegments = 1;  // along
    Vector2 uvScale{1.0f, 1.0f};
    bool inward = true;
};

class Mesh : public Object {
public:
    Mesh() = default;

    const std::vector<Vector3>& Positions() const { return _positions; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Vector2>& Uvs() const { return _uvs; }
    const std::vector<Color>& Colors() const { return _colors; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    void SetPositions(std::vector<Vector3> positions);
    void SetNormals(std::vector<Vector3> normals);
    void SetUvs(std::vector<Vector2> uvs);
    void SetColors(std::vector<Color> colors);
    // Throws ArgumentOutOfRangeError when the count is not a multiple of 3 or an index
    // names no vertex.
    void SetIndices(std::vector<std::uint32_t> indices);

    int VertexCount() const { return static_cast<int>(_positions.size()); }
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }
    // The box around all positions (zero when there are none).
    Vector3 BoundsMin() const { return _boundsMin; }
    Vector3 BoundsMax() const { return _boundsMax; }
    Vector3 BoundsCenter() const { return (_boundsMin + _boundsMax) * 0.5f; }
    std::uint64_t Revision() const { return _revision; }

    // Runs of `triangles` triangles each (the last may be shorter), in index order, each
    // with its own bounds: the renderer leaves out the runs at either end that lie wholly
    // behind the camera. Only worth it where the triangles come in order through space,
    // as the tube's rings do (it has one run a ring). 0, the default: no runs, the mesh is
    // drawn whole or not at all.
    void SetSectionSize(int triangles);
    const std::vector<MeshSection>& Sections() const { return _sections; }

    static std::unique_ptr<Mesh> Quad(Vector2 size = {1.0f, 1.0f});
    static std::unique_ptr<Mesh> Cube(Vector3 size = {1.0f, 1.0f, 1.0f});
    static std::unique_ptr<Mesh> OpenCylinder(const CylinderShape& shape);
    // Reads a mesh file (the format above); throws ContentError naming the file and place.
    static std::unique_ptr<Mesh> FromFile(const std::filesystem::path& file);

private:
    void Changed() { ++_revision; }
    void UpdateSections();

    std::vector<Vector3> _positions;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uvs;
    std::vector<Color> _colors;
    std::vector<std::uint32_t> _indices;
    Vector3 _boundsMin{0.0f}, _boundsMax{0.0f};
    int _sectionSize = 0;
    std::vector<MeshSection> _sections;
    std::uint64_t _revision = 1;
};

}  // namespace engine
