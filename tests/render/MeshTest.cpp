// The built-in meshes face the way their normals say (the renderer culls back faces, so
// a wrong winding makes a shape vanish), and mesh files name shapes.

#include <gmock/gmock.h>

#include <cmath>

#include "platform/core/Errors.h"
#include "platform/render/Mesh.h"
#include "platform/resources/Resources.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempDataFolder.h"

namespace {

using engine::Mesh;
using engine::Vector3;
using testing::HasSubstr;

// Seen from where its normal points, a front face runs counter-clockwise on our screen
// (x right, y up): in these left-handed axes its corners' cross product points away
// from the viewer, against the normal.
int BackFacingTriangles(const Mesh& mesh) {
    int back = 0;
    const auto& p = mesh.Positions();
    const auto& n = mesh.Normals();
    const auto& i = mesh.Indices();
    for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
        Vector3 cross = glm::cross(p[i[t + 1]] - p[i[t]], p[i[t + 2]] - p[i[t]]);
        Vector3 normal = n[i[t]] + n[i[t + 1]] + n[i[t + 2]];
        if (glm::dot(cross, normal) >= 0.0f) ++back;
    }
    return back;
}

TEST(MeshTest, BuiltInShapesFaceTheirNormals) {
    struct Case {
        const char* name;
        std::unique_ptr<Mesh> mesh;
        int triangles;
    };
    Case cases[] = {
        {"quad", Mesh::Quad({2, 3}), 2},
        {"cube", Mesh::Cube({1, 2, 3}), 12},
        {"tube", Mesh::OpenCylinder({5, 20, 12, 4, {1, 1}, true}), 12 * 4 * 2},
        {"outer cylinder", Mesh::OpenCylinder({5, 20, 12, 4, {1, 1}, false}), 12 * 4 * 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mesh->TriangleCount(), c.triangles) << c.name;
        EXPECT_EQ(BackFacingTriangles(*c.mesh), 0) << c.name;
    }
    // The quad faces a camera that looks along +z.
    EXPECT_EQ(cases[0].mesh->Normals()[0], Vector3(0, 0, -1));
    EXPECT_EQ(cases[0].mesh->BoundsMax(), Vector3(1, 1.5f, 0));
    // The cube's faces point outward.
    for (std::size_t v = 0; v < cases[1].mesh->Positions().size(); ++v)
        EXPECT_GT(glm::dot(cases[1].mesh->Positions()[v], cases[1].mesh->Normals()[v]), 0.0f);
}

TEST(MeshTest, TheTubeRunsAlongZFromZeroAndItsTextureWrapsAroundAndAlong) {
    auto tube = Mesh::OpenCylinder({5, 40, 16, 8, {2, 10}, true});
    const auto& positions = tube->Positions();
    const auto& normals = tube->Normals();
    const auto& uvs = tube->Uvs();
    for (std::size_t v = 0; v < positions.size(); ++v) {
        Vector3 p = positions[v];
        EXPECT_NEAR(std::hypot(p.x, p.y), 5.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(normals[v], Vector3(p.x, p.y, 0)), -5.0f, 1e-4f);  // inward, unit length
        EXPECT_NEAR(uvs[v].y, p.z / 40.0f * 10.0f, 1e-4f);
        float around = std::atan2(p.y, p.x) / 6.2831853f;
        if (around < 0) around += 1.0f;
        // u grows from +x toward +y; the seam has u = 0 and u = 2 on the same spot.
        float u = uvs[v].x / 2.0f;
        EXPECT_TRUE(std::abs(u - around) < 1e-4f || std::abs(u - around - 1.0f) < 1e-4f || std::abs(u - around + 1.0f) < 1e-4f)
            << "vertex " << v;
    }
    EXPECT_EQ(tube->BoundsMin().z, 0.0f);
    EXPECT_EQ(tube->BoundsMax().z, 40.0f);

    // One section a ring of cells, in order along z, that together hold every triangle.
    const auto& rings = tube->Sections();
    ASSERT_EQ(rings.size(), 8u);
    for (std::size_t r = 0; r < rings.size(); ++r) {
        EXPECT_EQ(rings[r].firstIndex, static_cast<int>(r) * 16 * 6);
        EXPECT_EQ(rings[r].indexCount, 16 * 6);
        EXPECT_NEAR(rings[r].boundsMin.z, 5.0f * static_cast<float>(r), 1e-4f);
        EXPECT_NEAR(rings[r].boundsMax.z, 5.0f * static_cast<float>(r + 1), 1e-4f);
        EXPECT_NEAR(rings[r].boundsMax.x, 5.0f, 1e-4f);
    }
}

TEST(MeshTest, SectionsFollowTheIndicesAndTheLastTakesWhatIsLeft) {
    Mesh mesh;
    mesh.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 5}, {1, 0, 5}, {0, 1, 9}});
    mesh.SetIndices({0, 1, 2, 3, 4, 5, 0, 1, 3});
    EXPECT_TRUE(mesh.Sections().empty());  // none unless asked for
    mesh.SetSectionSize(2);
    ASSERT_EQ(mesh.Sections().size(), 2u);
    EXPECT_EQ(mesh.Sections()[0].indexCount, 6);
    EXPECT_EQ(mesh.Sections()[0].boundsMax, Vector3(1, 1, 9));
    EXPECT_EQ(mesh.Sections()[1].firstIndex, 6);
    EXPECT_EQ(mesh.Sections()[1].indexCount, 3);
    EXPECT_EQ(mesh.Sections()[1].boundsMin, Vector3(0, 0, 0));
    EXPECT_EQ(mesh.Sections()[1].boundsMax, Vector3(1, 0, 5));
    mesh.SetIndices({3, 4, 5});  // new indices, new sections
    ASSERT_EQ(mesh.Sections().size(), 1u);
    EXPECT_EQ(mesh.Sections()[0].boundsMin, Vector3(0, 0, 5));
}

TEST(MeshTest, IndicesMustComeInThreesAndNameVertices) {
    Mesh mesh;
    mesh.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_THROW(mesh.SetIndices({0, 1}), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(mesh.SetIndices({0, 1, 3}), engine::ArgumentOutOfRangeError);
    auto revision = mesh.Revision();
    mesh.SetIndices({0, 1, 2});
    EXPECT_GT(mesh.Revision(), revision);  // the renderer sends it again
}

class MeshFileTest : public testing_support::HeadlessTest {
protected:
    testing_support::TempDataFolder data;
};

TEST_F(MeshFileTest, AMeshFileNamesAShapeAndMistakesNameTheFileAndPlace) {
    data.WriteResource("meshes/Tube", R"({"type": "Mesh", "shape": "OpenCylinder", "radius": 4, "length": 30,
        "segments": 24, "lengthSegments": 3, "uvScale": [1, 6]})");
    data.WriteResource("meshes/Card", R"({"shape": "Quad", "size": [2, 1]})");
    auto* tube = engine::Resources::Load<Mesh>("meshes/Tube");
    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(tube->TriangleCount(), 24 * 3 * 2);
    EXPECT_FLOAT_EQ(tube->BoundsMax().z, 30.0f);
    EXPECT_EQ(tube, engine::Resources::Load<Mesh>("meshes/Tube"));
    auto* card = engine::Resources::Load<Mesh>("meshes/Card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->BoundsMax(), Vector3(1, 0.5f, 0));

    struct Case {
        const char* json;
        const char* message;
    };
    const Case mistakes[] = {
        {R"({"shape": "Sphere"})", "/shape: unknown shape 'Sphere'"},
        {R"({"shape": "Quad", "colour": 1})", "unknown field 'colour'"},
        {R"({"shape": "OpenCylinder", "segments": 2})", "3 or more segments"},
        {R"({"type": "Material", "shape": "Quad"})", "/type: a mesh file's type is \"Mesh\""},
    };
    int n = 0;
    for (const Case& mistake : mistakes) {
        std::string path = "meshes/Bad" + std::to_string(n++);
        data.WriteResource(path, mistake.json);
        try {
            engine::Resources::Load<Mesh>(path);
            ADD_FAILURE() << mistake.json << " was read";
        } catch (const engine::ContentError& error) {
            EXPECT_THAT(error.what(), HasSubstr(path + ".json")) << mistake.json;
            EXPECT_THAT(error.what(), HasSubstr(mistake.message)) << mistake.json;
        }
    }
}

}  // namespace
