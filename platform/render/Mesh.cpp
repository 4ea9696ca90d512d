/*
 * Holds vertex data and triangle indices, keeps bounds for the whole mesh and for runs of
 * triangles, and builds a few basic shapes in code or from JSON. The shapes collect vertices and
 * cells in a Builder, which hands them to the ordinary setters. Positions must be set before
 * indices, because SetIndices checks each index against them. Setting positions, indices or the
 * section size recomputes the sections, and each data setter ends with Changed. FromFile checks
 * the values it reads and calls the shape functions, and a loader registered at program start
 * makes it available through Resources.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Errors.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Fields.h"
#include "platform/storage/JsonValue.h"

namespace engine {

// ---- Data

void Mesh::SetPositions(std::vector<Vector3> positions) {
    _positions = std::move(positions);
    // Both bounds start at a real vertex, not at zero, so a mesh far from the origin does not
    // stretch its box to include it. An empty mesh gets a zero box.
    _boundsMin = _boundsMax = _positions.empty() ? Vector3(0.0f) : _positions.front();
    for (const Vector3& p : _positions) {
        _boundsMin = glm::min(_boundsMin, p);
        _boundsMax = glm::max(_boundsMax, p);
    }
    // Section bounds come from the positions, so they would be stale if only the whole mesh's box
    // were renewed.
    UpdateSections();
    Changed();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    _normals = std::move(normals);
    Changed();
}

void Mesh::SetUvs(std::vector<Vector2> uvs) {
    _uvs = std::move(uvs);
    Changed();
}

void Mesh::SetColors(std::vector<Color> colors) {
    _colors = std::move(colors);
    Changed();
}

// Both checks come before the move, so a throw leaves the old indices and sections in place. An
// empty list passes and gives a mesh without triangles.
void Mesh::SetIndices(std::vector<std::uint32_t> indices) {
    if (indices.size() % 3 != 0)
        throw ArgumentOutOfRangeError("A mesh's indices come in threes, but there are " + std::to_string(indices.size()) + ".");
    for (std::uint32_t index : indices)
        if (index >= _positions.size())
            throw ArgumentOutOfRangeError("The mesh index " + std::to_string(index) + " names no vertex (there are " +
                                          std::to_string(_positions.size()) + ").");
    _indices = std::move(indices);
    UpdateSections();
    Changed();
}

// Zero or a negative count turns sections off. Vertex and index data stay as they are, and Changed
// is not called.
void Mesh::SetSectionSize(int triangles) {
    _sectionSize = std::max(triangles, 0);
    UpdateSections();
}

// Splits the index list into consecutive runs of _sectionSize triangles, the last one possibly
// shorter. With 100 triangles and a size of 64, the sections are indices 0 to 191 and 192 to 299.
// A section's bounds cover only the vertices its own triangles name.
void Mesh::UpdateSections() {
    _sections.clear();
    if (_sectionSize == 0) return;
    const std::size_t size = static_cast<std::size_t>(_sectionSize) * 3;
    for (std::size_t first = 0; first < _indices.size(); first += size) {
        const std::size_t end = std::min(first + size, _indices.size());
        MeshSection section{static_cast<int>(first), static_cast<int>(end - first)};
        // Indices were checked against the positions when set; positions set later may be fewer.
        bool any = false;
        // The first usable vertex starts the box and later ones widen it; a section with no usable
        // vertex keeps its initial bounds.
        for (std::size_t i = first; i < end; ++i) {
            if (_indices[i] >= _positions.size()) continue;
            const Vector3& p = _positions[_indices[i]];
            section.boundsMin = any ? glm::min(section.boundsMin, p) : p;
            section.boundsMax = any ? glm::max(section.boundsMax, p) : p;
            any = true;
        }
        _sections.push_back(section);
    }
}

// ---- Shapes

namespace {

// One rectangular grid of vertices and its two triangles per cell. Corners of a cell in
// (u, v) order: the triangles (u0v0, u1v0, u1v1) and (u0v0, u1v1, u0v1) face the viewer
// for whom u runs right and v runs up.
struct Builder {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;

    // The three vertex lists grow together, so the returned index is valid for all of them.
    std::uint32_t Add(Vector3 position, Vector3 normal, Vector2 uv) {
        positions.push_back(position);
        normals.push_back(normal);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    // Cells between the grid rows that start at `first`, `columns + 1` vertices a row.
    void Cells(std::uint32_t first, int columns, int rows, bool facingViewer) {
        // Vertices lie row by row from first. With one column and first = 0, a to d are 0, 1, 3
        // and 2, giving triangles 0 1 3 and 0 3 2. The vertices of all rows + 1 rows must be
        // added, or SetIndices throws in Finish.
        auto at = [&](int column, int row) { return first + static_cast<std::uint32_t>(row * (columns + 1) + column); };
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                std::uint32_t a = at(column, row), b = at(column + 1, row), c = at(column + 1, row + 1), d = at(column, row + 1);
                // Swapping two corners of each triangle reverses its winding, which turns the grid
                // to face the other side.
                if (facingViewer) indices.insert(indices.end(), {a, b, c, a, c, d});
                else indices.insert(indices.end(), {a, c, b, a, d, c});
            }
        }
    }
    // Moves the lists out, so a builder serves for one mesh. Positions go in before the indices
    // that are checked against them.
    std::unique_ptr<Mesh> Finish(std::string name) {
        auto mesh = std::make_unique<Mesh>();
        mesh->SetName(std::move(name));
        mesh->SetPositions(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUvs(std::move(uvs));
        mesh->SetIndices(std::move(indices));
        return mesh;
    }
};

// A face of a box: seen from outside (against its normal) with `up` pointing up, `right`
// points right: right = normal × up in our left-handed axes.
void AddBoxFace(Builder& builder, Vector3 half, Vector3 normal, Vector3 up) {
    // For the normal (0, 0, -1) and up (0, 1, 0) this gives (1, 0, 0). The two must be
    // perpendicular unit axes: parallel ones give a zero vector and a face without area.
    Vector3 right = glm::cross(normal, up);
    // Multiplying by component keeps just the half size along the normal: half (1, 2, 3) with
    // normal (0, 0, -1) puts the face at z = -3.
    Vector3 centre = normal * half;
    Vector3 r = right * half, u = up * half;
    std::uint32_t first = static_cast<std::uint32_t>(builder.positions.size());
    // Bottom left, bottom right, top left, top right: the row order that Cells expects.
    builder.Add(centre - r - u, normal, {0, 0});
    builder.Add(centre + r - u, normal, {1, 0});
    builder.Add(centre - r + u, normal, {0, 1});
    builder.Add(centre + r + u, normal, {1, 1});
    builder.Cells(first, 1, 1, true);
}

}  // namespace

std::unique_ptr<Mesh> Mesh::Quad(Vector2 size) {
    Builder builder;
    // With no depth the face lies in the plane z = 0 around the origin, turned towards -z.
    AddBoxFace(builder, Vector3(size * 0.5f, 0.0f), {0, 0, -1}, {0, 1, 0});
    return builder.Finish("Quad");
}

std::unique_ptr<Mesh> Mesh::Cube(Vector3 size) {
    Builder builder;
    Vector3 half = size * 0.5f;
    // Each face has four vertices of its own, 24 in all, because the corners of neighbouring faces
    // need different normals and texture coordinates.
    AddBoxFace(builder, half, {0, 0, -1}, {0, 1, 0});
    AddBoxFace(builder, half, {0, 0, 1}, {0, 1, 0});
    AddBoxFace(builder, half, {1, 0, 0}, {0, 1, 0});
    AddBoxFace(builder, half, {-1, 0, 0}, {0, 1, 0});
    // The top and bottom need an up along z, since y is parallel to their normals.
    AddBoxFace(builder, half, {0, 1, 0}, {0, 0, 1});
    AddBoxFace(builder, half, {0, -1, 0}, {0, 0, -1});
    return builder.Finish("Cube");
}

std::unique_ptr<Mesh> Mesh::OpenCylinder(const CylinderShape& shape) {
    int segments = std::max(shape.segments, 3);
    int rows = std::max(shape.lengthSegments, 1);
    Builder builder;
    // Seen from inside, looking outward with +z up, the angle grows to the right, so the
    // (angle, z) grid faces an inside viewer.
    for (int row = 0; row <= rows; ++row) {
        float along = static_cast<float>(row) / static_cast<float>(rows);
        // The last column repeats the first one's place with u at its full value, so the texture
        // does not run backwards across the seam. With 32 segments and one row that makes 66
        // vertices.
        for (int column = 0; column <= segments; ++column) {
            float around = static_cast<float>(column) / static_cast<float>(segments);
            float angle = around * 6.283185307179586f;
            Vector3 direction(std::cos(angle), std::sin(angle), 0.0f);
            builder.Add(Vector3(direction.x * shape.radius, direction.y * shape.radius, along * shape.length),
                        shape.inward ? -direction : direction, {around * shape.uvScale.x, along * shape.uvScale.y});
        }
    }
    builder.Cells(0, segments, rows, shape.inward);
    std::unique_ptr<Mesh> tube = builder.Finish("Tube");
    // Each segment adds two triangles to a ring, so 32 segments give sections of 64 triangles,
    // each with the bounds of one ring.
    tube->SetSectionSize(segments * 2);  // a ring of cells
    return tube;
}

// ---- Mesh files

namespace {

struct MeshShape {
    std::string type = "Mesh";
    std::string shape;
    Vector3 size{1.0f};
    float radius = 5.0f;
    float length = 10.0f;
    int segments = 32;
    int lengthSegments = 1;
    Vector2 uvScale{1.0f};
    bool inward = true;
    static void DescribeFields(FieldList<MeshShape>& f) {
        f.Add("type", &MeshShape::type);
        f.Add("shape", &MeshShape::shape);
        f.Add("size", &MeshShape::size);
        f.Add("radius", &MeshShape::radius);
        f.Add("length", &MeshShape::length);
        f.Add("segments", &MeshShape::segments);
        f.Add("lengthSegments", &MeshShape::lengthSegments);
        f.Add("uvScale", &MeshShape::uvScale);
        f.Add("inward", &MeshShape::inward);
    }
};

// "size" of a quad may have two numbers.
JsonValue WithThreeSizeNumbers(JsonValue json) {
    // Turns [4, 2] into [4, 2, 1] before the three-number field is read. The shape is not known
    // yet, so a cube with two numbers gets a depth of 1 too.
    if (JsonValue* size = json.Find("size"); size && size->IsArray() && size->AsArray().size() == 2) size->Append(JsonValue(1.0));
    return json;
}

}  // namespace

std::unique_ptr<Mesh> Mesh::FromFile(const std::filesystem::path& file) {
    JsonValue json = ReadJsonFile(file.string());
    FieldReader reader(file.string());
    if (!json.IsObject()) reader.Fail("a mesh is a JSON object");
    MeshShape shape;
    FieldsOf<MeshShape>().Read(WithThreeSizeNumbers(std::move(json)), shape, reader);
    if (shape.type != "Mesh") {
        FieldReader::Scope scope(reader, "type");
        reader.Fail("a mesh file's type is \"Mesh\"");
    }
    FieldReader::Scope scope(reader, "shape");
    if (shape.shape == "Quad") return Quad({shape.size.x, shape.size.y});
    if (shape.shape == "Cube") return Cube(shape.size);
    if (shape.shape == "OpenCylinder") {
        // Files are refused here, whereas OpenCylinder raises low counts itself: two segments in a
        // direct call become three. The negated comparisons also catch NaN.
        if (shape.segments < 3 || shape.lengthSegments < 1 || !(shape.radius > 0.0f) || !(shape.length > 0.0f))
            reader.Fail("an open cylinder needs a radius and length above 0, 3 or more segments and 1 or more lengthSegments");
        return OpenCylinder({shape.radius, shape.length, shape.segments, shape.lengthSegments, shape.uvScale, shape.inward});
    }
    // Nothing is returned after this, so the function relies on Fail throwing. An empty shape name
    // ends here as well.
    reader.Fail("unknown shape '" + shape.shape + "' (there are Quad, Cube and OpenCylinder)");
}

namespace {
// Runs during static initialisation, like the material loader; a mesh is named after the last part
// of its resource path.
const bool meshLoaderRegistered = [] {
    Resources::RegisterLoader(typeid(Mesh), {".json"}, [](const std::filesystem::path& file, const std::string& path) {
        std::unique_ptr<Mesh> mesh = Mesh::FromFile(file);
        mesh->SetName(std::filesystem::path(path).filename().string());
        return std::unique_ptr<Object>(mesh.release());
    });
    return true;
}();
}  // namespace

}  // namespace engine
