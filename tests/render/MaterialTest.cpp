// Materials: shader defaults, shared changes, and material files.

#include <gmock/gmock.h>

#include <fstream>

#include "platform/core/Errors.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempDataFolder.h"

namespace {

using engine::Material;
using engine::Vector4;
using testing::HasSubstr;

class MaterialTest : public testing_support::HeadlessTest {
protected:
    // A PNG texture under the test's resources.
    void WriteTexture(const std::string& path, engine::Color color) {
        data.WriteResource("placeholder", "{}");  // makes the content folder and points Resources at it
        engine::Texture texture(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) texture.SetPixel(x, y, color);
        auto bytes = texture.EncodeToPng();
        // Asked for only after the placeholder is written, because until then Resources does not
        // point at the test's folder.
        auto file = engine::Resources::ResourcesFolder() / (path + ".png");
        // A path such as background/0 has a folder of its own, and opening an output stream does
        // not create folders.
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps the PNG bytes as they are. The stream is a temporary, so the file is
        // flushed and closed by the end of this statement and can be loaded straight after.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    testing_support::TempDataFolder data;
};

TEST_F(MaterialTest, UnsetPropertiesReadAsTheShadersDefaults) {
    Material curved("Unlit/CurvedWorld");
    // Nothing has been set on this material yet, so these reads fall through to the values its
    // shader declares.
    EXPECT_EQ(curved.GetVector("_QOffset"), Vector4(0.0f));
    EXPECT_FLOAT_EQ(curved.GetFloat("_Dist"), 100.0f);
    EXPECT_EQ(curved.GetColor(), engine::Color::White());
    EXPECT_EQ(curved.GetVector("_MainTex_ST"), Vector4(1, 1, 0, 0));
    EXPECT_EQ(curved.MainTexture(), nullptr);
    // HasProperty answers for what the shader declares, not for what has been set: it is true here
    // before any SetVector, and false for a shader without that property.
    EXPECT_TRUE(curved.HasProperty("_QOffset"));
    EXPECT_FALSE(Material("Unlit/Texture").HasProperty("_QOffset"));
    EXPECT_FALSE(curved.Transparent());
    EXPECT_TRUE(Material("Sprites/Default").Transparent());

    curved.SetVector("_QOffset", {3, -2, 0, 0});
    curved.SetColor("_Color", {1, 0, 0, 0.5f});
    EXPECT_EQ(curved.GetVector("_QOffset"), Vector4(3, -2, 0, 0));
    EXPECT_EQ(curved.GetVector("_Color"), Vector4(1, 0, 0, 0.5f));  // colours and vectors are one kind
    // Transparency follows the shader until a queue is set: the same material was opaque above,
    // and 3000 makes it transparent.
    curved.SetRenderQueue(3000);
    EXPECT_TRUE(curved.Transparent());

    // An unknown shader name fails in the constructor, so no material without a shader comes to
    // exist.
    EXPECT_THROW(Material("Unlit/Nothing"), engine::ArgumentOutOfRangeError);
}

TEST_F(MaterialTest, ATextureSetOnAMaterialReadsEmptyOnceDestroyed) {
    Material material("Unlit/Texture");
    auto texture = std::make_unique<engine::Texture>(4, 4);
    material.SetMainTexture(texture.get());
    EXPECT_EQ(material.MainTexture(), texture.get());
    // The material does not keep the texture alive. Destroying it here, while still assigned, must
    // turn the material's reference into null.
    texture.reset();
    EXPECT_EQ(material.MainTexture(), nullptr);  // drawn white, never from freed memory
}

TEST_F(MaterialTest, AMaterialFileSetsItsShaderAndPropertiesOnce) {
    // Written before the material is loaded, since a texture path that leads nowhere makes the
    // load fail.
    WriteTexture("background/0", {0, 1, 0, 1});
    data.WriteResource("materials/Background", R"({"type": "Material", "shader": "Unlit/CurvedWorld",
        "textures": {"_MainTex": "background/0"}, "colors": {"_Color": "#ff000080"},
        "vectors": {"_QOffset": [-6, 2, 0, 0]}, "floats": {"_Dist": 40}, "renderQueue": 2100})");
    auto* material = engine::Resources::Load<Material>("materials/Background");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShader().Name(), "Unlit/CurvedWorld");
    // Compares pointers: the material must hold the very texture that Resources gives out for this
    // path, not a second copy.
    EXPECT_EQ(material->MainTexture(), engine::Resources::Load<engine::Texture>("background/0"));
    // The last two hex digits are alpha: 80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(material->GetColor().a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(material->GetVector("_QOffset"), Vector4(-6, 2, 0, 0));
    EXPECT_FLOAT_EQ(material->GetFloat("_Dist"), 40.0f);
    EXPECT_EQ(material->RenderQueue(), 2100);
    // Shared: what one user changes, every user of the asset sees.
    material->SetMainTexture(nullptr);
    // Loading again must give the changed object. Reading the file afresh would bring the green
    // texture back.
    EXPECT_EQ(engine::Resources::Load<Material>("materials/Background")->MainTexture(), nullptr);
}

TEST_F(MaterialTest, MistakesInAMaterialFileNameTheFileAndPlace) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Where a message begins with a path such as /textures/_MainTex, it points to the place inside
    // the JSON. A missing shader and an unknown key are matched by their wording instead. The
    // unknown shader's message must also begin a list of the names that do exist.
    const Case mistakes[] = {
        {R"({"textures": {}})", "needs \"shader\""},
        {R"({"shader": "Unlit/Glow"})", "/shader: there is no shader named 'Unlit/Glow' (there are Unlit/Texture,"},
        {R"({"shader": "Unlit/Texture", "textures": {"_MainTex": "missing/7"}})", "/textures/_MainTex: there is no texture at 'missing/7'"},
        {R"({"shader": "Unlit/Texture", "vectors": {"_QOffset": [1, 2]}})", "/vectors/_QOffset: expected 4 numbers"},
        {R"({"shader": "Unlit/Texture", "tint": 1})", "unknown key 'tint'"},
    };
    int n = 0;
    for (const Case& mistake : mistakes) {
        // Each case gets its own path, Bad0 to Bad4, so a load can't be answered by an earlier
        // case.
        std::string path = "materials/Bad" + std::to_string(n++);
        data.WriteResource(path, mistake.json);
        try {
            engine::Resources::Load<Material>(path);
            // Reached only if the load did not throw. The failure is not fatal, so the remaining
            // cases are still tried.
            ADD_FAILURE() << mistake.json << " was read";
        } catch (const engine::ContentError& error) {
            EXPECT_THAT(error.what(), HasSubstr(path + ".json")) << mistake.json;
            EXPECT_THAT(error.what(), HasSubstr(mistake.message)) << mistake.json;
        }
    }
}

}  // namespace
