// Loading assets by path: data assets, textures, sprites and clips; once, and cached.

#include <gmock/gmock.h>

#include "platform/audio/AudioClip.h"
#include "platform/render/Sprite.h"
#include "platform/resources/Resources.h"
#include "tests/platform/scene/ContentTypes.h"
#include "tests/support/HeadlessFixture.h"

using content_test::TestSettings;
using engine::Resources;

namespace {

// Runs each test against the fixture content instead of the folder that the rest of the test
// program uses.
class ResourcesTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Resources::SetContentFolder(std::filesystem::path(TEST_FIXTURES_DIR) / "content");
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        // The content folder is a static setting that outlives the test, so it is put back once
        // the base fixture has finished its own teardown.
        Resources::SetContentFolder(TEST_CONTENT_DIR);
    }
};

TEST_F(ResourcesTest, ADataAssetLoadsOnceIsEnabledAndFollowsItsReferences) {
    auto* settings = Resources::Load<TestSettings>("assets/Settings");
    ASSERT_NE(settings, nullptr);
    // The same pointer comes back, so the second call found the cached asset. One enable after
    // both loads, checked next, confirms that it was not set up again.
    EXPECT_EQ(settings, Resources::Load<TestSettings>("assets/Settings"));
    EXPECT_EQ(settings->enables, 1);
    EXPECT_EQ(settings->Name(), "Settings");
    EXPECT_EQ(settings->AssetPath(), "assets/Settings");
    // This is 2^53 + 1. Passed through a double it would become 9007199254740992, so the check
    // fails if integers are not kept as integers.
    EXPECT_EQ(settings->big, 9007199254740993);  // beyond a double's exact integers
    EXPECT_EQ(settings->ratio, 0.1);
    // The child was not asked for by the test; loading the parent brought it in through its
    // reference, as an asset with a path of its own.
    ASSERT_TRUE(settings->child);
    EXPECT_EQ(settings->child->rewards, std::vector<int>{1});
    EXPECT_EQ(*Resources::PathOf(*settings->child), "assets/Child");
}

TEST_F(ResourcesTest, AMissingPathGivesNothingAndAWarningNamingIt) {
    EXPECT_EQ(Resources::Load<TestSettings>("assets/Nowhere"), nullptr);
    EXPECT_TRUE(Logged("Resources: there is no asset at 'assets/Nowhere'", engine::LogLevel::Warning));
    // A path that climbs out of the content folder also gives null, but with a different warning
    // from the one for an absent asset.
    EXPECT_EQ(Resources::Load<TestSettings>("../content/build"), nullptr);
    EXPECT_TRUE(Logged("'../content/build' is not a valid resource path", engine::LogLevel::Warning));
}

// An absent asset gives null, while one that exists but cannot be used throws. The message holds
// the file and the place in it: /rewards/1 is the second entry of rewards, as indexes start at 0.
TEST_F(ResourcesTest, ABadAssetFileIsAContentErrorNamingTheFileAndPlace) {
    EXPECT_THAT([] { Resources::Load<TestSettings>("assets/Broken"); },
                testing::ThrowsMessage<engine::ContentError>(testing::HasSubstr("Broken.json: /rewards/1: expected an integer")));
    EXPECT_THAT([] { Resources::Load<TestSettings>("assets/Unknown"); },
                testing::ThrowsMessage<engine::ContentError>(testing::HasSubstr("Unknown.json: /type: unknown asset type 'NoSuchAsset'")));
    EXPECT_THAT([] { Resources::Load<engine::Texture>("assets/NotAnImage"); },
                testing::ThrowsMessage<engine::ContentError>(testing::HasSubstr("NotAnImage.png: not a readable image")));
}

TEST_F(ResourcesTest, UnloadingDisablesDataAssetsAndEmptiesTheirRefs) {
    engine::Ref<TestSettings> ref(Resources::Load<TestSettings>("assets/Settings"));  // and its child
    // Reset after loading and right before the unload, so that assets disabled by earlier tests
    // are not counted.
    TestSettings::Disabled() = 0;
    Resources::UnloadAll();
    // Two disables: Settings, and the Child that it pulled in.
    EXPECT_EQ(TestSettings::Disabled(), 2);
    // The Ref sees that its asset is gone and tests false, where a raw pointer kept across
    // UnloadAll would dangle.
    EXPECT_FALSE(ref);
    EXPECT_NE(Resources::Load<TestSettings>("assets/Settings"), nullptr);  // loads afresh
}

TEST_F(ResourcesTest, ImagesBecomeTexturesAndSpritesWithRowsBottomUp) {
    auto* texture = Resources::Load<engine::Texture>("assets/Quad");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->GetPixel(0, 0), (engine::Color{0, 0, 1, 1}));  // bottom-left: the file's last row
    // Row 1 is the top one, so this is the last pixel of the file's first row.
    EXPECT_EQ(texture->GetPixel(1, 1), (engine::Color{0, 1, 0, 1}));
    auto* sprite = Resources::Load<engine::Sprite>("assets/Quad");
    ASSERT_NE(sprite, nullptr);
    // The sprite uses the texture already loaded for the same path, not a second copy of the
    // image.
    EXPECT_EQ(sprite->GetTexture(), texture);
    EXPECT_EQ(sprite->Pivot(), engine::Vector2(0.5f, 0.5f));
    // 2 pixels make 0.02 world units, which is 100 pixels to the unit.
    EXPECT_FLOAT_EQ(sprite->WorldSize().x, 0.02f);
}

TEST_F(ResourcesTest, ClipsKnowTheirLength) {
    auto* clip = Resources::Load<engine::AudioClip>("assets/Beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetFormat(), engine::AudioClip::Format::Wav);
    // At 8000 samples a second, a length of 0.5 is 4000 samples.
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->SampleRate(), 8000);

    auto* ogg = Resources::Load<engine::AudioClip>("assets/Tone");  // the same sound, Vorbis-encoded
    ASSERT_NE(ogg, nullptr);
    EXPECT_EQ(ogg->GetFormat(), engine::AudioClip::Format::Ogg);
    // The encoded clip may differ slightly in length, so 0.499 to 0.501 is accepted here.
    EXPECT_NEAR(ogg->Length(), 0.5f, 1e-3f);
    EXPECT_EQ(ogg->Channels(), 1);
}

}  // namespace
