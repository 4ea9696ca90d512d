// The images shipped in content/resources, as the engine reads them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"
#include "tests/support/GameContentTest.h"

namespace {

// Loads the shipped images through engine::Resources by the same extensionless paths that game
// code would use, then looks at their size and alpha. One test walks the whole folder, so a new
// image is covered without being listed; the other two name the images that must be opaque or have
// clear corners.
class ContentImagesTest : public testing_support::GameContentTest {
protected:
    static bool FullyOpaque(const engine::Texture& texture) {
        const auto& pixels = texture.Pixels();
        // Pixels are four bytes each with alpha last, so this visits bytes 3, 7, 11 and so on.
        for (std::size_t i = 3; i < pixels.size(); i += 4)
            if (pixels[i] != 255) return false;
        return true;
    }
};

TEST_F(ContentImagesTest, EveryImageLoadsAsATexture) {
    const auto root = engine::Resources::ResourcesFolder();
    int images = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".png") continue;
        // Turns a file into its resource path: sprites/coin.png under the root becomes
        // "sprites/coin", with forward slashes on every platform.
        std::string path = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        const auto* texture = engine::Resources::Load<engine::Texture>(path);
        ASSERT_NE(texture, nullptr) << path;
        EXPECT_GT(texture->Width(), 0) << path;
        EXPECT_GT(texture->Height(), 0) << path;
        ++images;
    }
    // Without this, a folder holding no images would pass.
    EXPECT_GT(images, 0);
}

TEST_F(ContentImagesTest, TheTubeHasAnOpaqueSquareTextureForEveryStepOfItsCycle) {
    // Both ends count: 0 to 13 makes fourteen textures.
    for (int i = 0; i <= 13; ++i) {
        const std::string path = "background/" + std::to_string(i);
        const auto* texture = engine::Resources::Load<engine::Texture>(path);
        ASSERT_NE(texture, nullptr) << path;
        EXPECT_EQ(texture->Width(), texture->Height()) << path;
        EXPECT_TRUE(FullyOpaque(*texture)) << path;
    }
}

TEST_F(ContentImagesTest, SpritesAreTransparentAroundTheirShape) {
    // A corner pixel and the middle one: a sprite drawn over the game must not bring a
    // box of background with it.
    for (const char* path : {"sprites/coin", "sprites/heart", "sprites/skins/classic", "sprites/ui/logo",
                             "sprites/ui/icon_play", "textures/coin_glow", "textures/spark"}) {
        const auto* texture = engine::Resources::Load<engine::Texture>(path);
        ASSERT_NE(texture, nullptr) << path;
        EXPECT_EQ(texture->GetPixel(0, 0).a, 0.0f) << path;
        EXPECT_EQ(texture->GetPixel(texture->Width() - 1, texture->Height() - 1).a, 0.0f) << path;
        // Half opacity is enough in the middle, so soft shapes can pass too.
        EXPECT_GT(texture->GetPixel(texture->Width() / 2, texture->Height() / 2).a, 0.5f) << path;
    }
}

}  // namespace
