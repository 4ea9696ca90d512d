// Scene files with templates: what they build, and how their mistakes are reported.

#include <gmock/gmock.h>

#include "platform/render/SortingLayers.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/storage/JsonValue.h"
#include "tests/platform/scene/ContentTypes.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"

using content_test::TestRecorder;
using content_test::TestSpawner;
using content_test::TestTile;
using engine::SceneObject;
using engine::Scenes;
using testing::HasSubstr;

namespace {

const std::filesystem::path kContent = std::filesystem::path(TEST_FIXTURES_DIR) / "content";

// The content folder, the layers and the recorder's call log are global state. SetUp points the
// folder at the fixtures and empties the log; TearDown puts back the usual folder and resets the
// layers, so that the next test does not inherit them.
class SceneFileTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::Resources::SetContentFolder(kContent);
        TestRecorder::Calls().clear();
    }
    void TearDown() override {
        // The base goes first, so whatever it does while taking the engine down still sees the
        // folder that the test has set.
        HeadlessTest::TearDown();
        engine::Resources::SetContentFolder(TEST_CONTENT_DIR);
        engine::Layers::Reset();
    }
    // Resources and Scenes are told separately where content lives, so both must be switched
    // together, or a scene would come from one folder and its assets from another. Building the
    // source already reads build.json and throws ContentError if that file is wrong.
    void UseContent(const std::filesystem::path& folder) {
        engine::Resources::SetContentFolder(folder);
        Scenes::SetSource(std::make_shared<engine::FileSceneSource>(folder));
    }
};

TEST_F(SceneFileTest, ASceneWithTemplatesBuildsObjectsFieldsAndReferences) {
    UseContent(kContent);
    Scenes::LoadNow("Level");
    EXPECT_EQ(Scenes::Active().Name(), "Level");
    // Indices into the build list start at 0, so Level is its second entry.
    // SwitchingScenesThroughTheBuildList relies on the same position.
    EXPECT_EQ(Scenes::Active().BuildIndex(), 1);

    auto* streamer = SceneObject::Find("Streamer");
    ASSERT_NE(streamer, nullptr);
    auto* spawner = streamer->GetComponent<TestSpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->createdWithCount, 3);  // fields were in place before OnCreate
    EXPECT_FLOAT_EQ(spawner->speed, 2.5f);
    EXPECT_EQ(spawner->label, "tiles");
    EXPECT_EQ(spawner->mode, content_test::Mode::Moving);
    EXPECT_EQ(spawner->offset, engine::Vector3(1, 2, 3));
    // The alpha is 128 steps out of 255, about 0.502.
    EXPECT_EQ(spawner->tint, (engine::Color{1, 0, 0, 128 / 255.0f}));
    ASSERT_EQ(spawner->angles.size(), 2u);
    EXPECT_EQ(spawner->angles[0], (content_test::AngleRange{90, {0, 10}}));
    EXPECT_EQ(spawner->angles[1], (content_test::AngleRange{-45.5f, {10, -1}}));
    ASSERT_TRUE(spawner->settings);
    EXPECT_EQ(spawner->settings->rewards, (std::vector<int>{10, 20, 30}));
    EXPECT_FALSE(streamer->GetComponent<TestRecorder>()->Enabled());
    EXPECT_EQ(streamer->GetTransform().Position(), engine::Vector3(0, 0, 5));

    // The include became an inactive template named by the entry; its own references
    // point inside it, and the scene's references point at it.
    ASSERT_TRUE(spawner->tile);
    // The template is reached through the spawner's reference, so this also shows that a reference
    // to an include entry leads to the root object it produced.
    SceneObject& tile = *spawner->tile;
    EXPECT_EQ(tile.Name(), "TileTemplate");
    EXPECT_FALSE(tile.ActiveSelf());
    EXPECT_EQ(spawner->tileBody.Get(), tile.GetComponent<TestTile>());
    TestTile& body = *tile.GetComponent<TestTile>();
    EXPECT_EQ(body.start.Get(), tile.GetTransform().Find("Start"));
    EXPECT_EQ(body.end->LocalPosition(), engine::Vector3(0, 0, 12));
    // The component refers to itself. This can only resolve if references are set after the
    // component they point at exists.
    EXPECT_EQ(body.self.Get(), &body);
    engine::Transform* coin = tile.GetTransform().Find("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->LocalPosition(), engine::Vector3(0, -4, 6));
    // Checked as a number here, while the player's layer below is compared through its name.
    EXPECT_EQ(coin->Owner().Layer(), 10);
    // Only the streamer's recorder woke up (disabled behaviours are created too); nothing
    // inside the inactive template did.
    EXPECT_THAT(TestRecorder::Calls(), testing::ElementsAre("Streamer.OnCreate"));

    SceneObject* player = SceneObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(spawner->target.Get(), &player->GetTransform());
    EXPECT_EQ(player->Layer(), engine::Layers::NameToLayer("Coin"));
    EXPECT_NEAR(player->GetTransform().EulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(player->GetTransform().LocalScale(), engine::Vector3(2));
    EXPECT_EQ(player->GetTransform().Find("Eyes")->LocalPosition(), engine::Vector3(0, 1, 0));
}

// Load takes the position in the build list, 1 being Level, and is given one step to take effect,
// whereas LoadNow is relied on at once elsewhere. Finding Streamer but no Marker shows that the
// new scene replaced the old one instead of being added to it.
TEST_F(SceneFileTest, SwitchingScenesThroughTheBuildList) {
    UseContent(kContent);
    Scenes::LoadNow("Start");
    Scenes::Load(1);
    Step();
    EXPECT_EQ(Scenes::Active().Name(), "Level");
    EXPECT_EQ(SceneObject::Find("Marker"), nullptr);
    EXPECT_NE(SceneObject::Find("Streamer"), nullptr);
}

struct BrokenCase {
    // Also becomes part of the test's name, so two cases must not share a text, nor differ in
    // punctuation alone.
    const char* what;
    const char* sceneJson;
    const char* expected;  // part of the message after the file name
};

class BrokenSceneTest : public SceneFileTest, public testing::WithParamInterface<BrokenCase> {};

// A case supplies one scene text, which is written into a fresh content folder together with the
// templates that some cases include. Many cases put a well-formed object named "Good" beside the
// mistake: if it can be found afterwards, the loader left a half-built scene behind.
TEST_P(BrokenSceneTest, IsRefusedWithTheFileAndThePlaceAndLeavesNothingBehind) {
    const BrokenCase& c = GetParam();
    testing_support::TempFolder folder;
    folder.Write("build.json", R"({"scenes": ["Broken"]})");
    // A template that includes itself. It needs its own message, apart from the one for chains
    // that are merely too deep.
    folder.Write("templates/Loop.json", R"({"include": "templates/Loop"})");
    // A chain of templates, each including the next, 40 deep; and a fan, each including
    // the next four times, 9 levels (4^9 objects).
    for (int i = 0; i < 40; ++i)
        folder.Write("templates/Chain" + std::to_string(i) + ".json", "{\"include\": \"templates/Chain" + std::to_string(i + 1) + "\"}");
    // The chain has a proper end, so it can be refused only for its depth, 40 includes against a
    // limit of 16, and not for a file that is not there or for a loop.
    folder.Write("templates/Chain40.json", R"({"name": "End"})");
    for (int i = 0; i < 9; ++i) {
        std::string next = "{\"include\": \"templates/Fan" + std::to_string(i + 1) + "\"}";
        folder.Write("templates/Fan" + std::to_string(i) + ".json", "{\"children\": [" + next + "," + next + "," + next + "," + next + "]}");
    }
    // The fan is 9 levels deep, well inside the limit of 16, but it ends in 4^9 = 262144 leaves,
    // far over the limit of 50000 objects. A check of the depth alone would let it through.
    folder.Write("templates/Fan9.json", R"({"name": "Leaf"})");
    auto file = folder.Write("scenes/Broken.json", c.sceneJson);
    UseContent(folder.Path());
    try {
        Scenes::LoadNow("Broken");
        // FAIL records the failure and returns from the test, so a scene that loads by mistake
        // skips the checks after the catch.
        FAIL() << c.what << ": no error";
    } catch (const engine::ContentError& error) {
        EXPECT_THAT(error.what(), HasSubstr(file.string())) << c.what;
        EXPECT_THAT(error.what(), HasSubstr(c.expected)) << c.what;
    }
    EXPECT_EQ(SceneObject::Find("Good"), nullptr) << c.what;
    // Mistakes must be found before any hook runs. A TestRecorder that had been woken before the
    // failure would have left its OnCreate in the log.
    EXPECT_TRUE(TestRecorder::Calls().empty()) << c.what << ": a hook ran on a scene that failed";
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, BrokenSceneTest,
    testing::Values(
        BrokenCase{"invalid JSON", "{ \"objects\": [\n  { \"name\": \"Good\" },\n  { \"name\": } ] }", ":3:13: invalid JSON"},
        BrokenCase{"unknown component type",
                   R"({"objects": [{"name": "Good", "components": [{"type": "TestRecorder"}]}, {"components": [{"type": "Nope"}]}]})",
                   "/objects/1/components/0/type: unknown component type 'Nope'"},
        BrokenCase{"unknown field", R"({"objects": [{"name": "Good"}, {"components": [{"type": "TestSpawner", "cont": 3}]}]})",
                   "/objects/1/components/0: unknown field 'cont' for content_test::TestSpawner"},
        BrokenCase{"wrong value type", R"({"objects": [{"components": [{"type": "TestSpawner", "count": "three"}]}]})",
                   "/objects/0/components/0/count: expected an integer, found a string"},
        BrokenCase{"reference to a missing id",
                   R"({"objects": [{"name": "Good", "components": [{"type": "TestRecorder", "partner": {"ref": 42}}]}]})",
                   "/objects/0/components/0/partner/ref: no object or component with id 42 in this file"},
        BrokenCase{"nested wrong type", R"({"objects": [{"components": [{"type": "TestSpawner", "angles": [{"angle": 1, "range": [1]}]}]}]})",
                   "/objects/0/components/0/angles/0/range: expected 2 numbers, found 1"},
        BrokenCase{"duplicate id", R"({"objects": [{"id": 1, "name": "Good"}, {"id": 1}]})", "/objects/1/id: the id 1 is used twice"},
        BrokenCase{"unknown object key", R"({"objects": [{"nmae": "Good"}]})", "/objects/0: unknown key 'nmae'"},
        BrokenCase{"unknown layer name", R"({"objects": [{"layer": "Lava"}]})", "/objects/0/layer: there is no layer named 'Lava'"},
        BrokenCase{"missing template", R"({"objects": [{"name": "Good"}, {"include": "templates/Gone"}]})", "/objects/1/include: in the template 'templates/Gone': "},
        BrokenCase{"template that includes itself", R"({"objects": [{"include": "templates/Loop"}]})", "includes itself"},
        BrokenCase{"a number beyond a double", R"({"objects": [{"name": "Good"}, {"components": [{"type": "TestSpawner", "count": 1e400}]}]})",
                   ":1:85: invalid JSON: a number beyond the range of a double"},
        BrokenCase{"an integer far out of range", R"({"objects": [{"components": [{"type": "TestSpawner", "count": 1e300}]}]})",
                   "/objects/0/components/0/count: the number 1e+300 is out of range"},
        BrokenCase{"a template at an absolute path", R"({"objects": [{"name": "Good"}, {"include": "/etc/passwd"}]})",
                   "/objects/1/include: a template path is relative to the content folder"},
        BrokenCase{"a template above the content folder", R"({"objects": [{"include": "templates/../../x"}]})",
                   "/objects/0/include: a template path is relative to the content folder"},
        BrokenCase{"an include chain too deep", R"({"objects": [{"name": "Good"}, {"include": "templates/Chain0"}]})",
                   "templates include templates more than 16 deep"},
        BrokenCase{"includes that fan out", R"({"objects": [{"name": "Good"}, {"include": "templates/Fan0"}]})",
                   "builds more than 50000 objects"},
        BrokenCase{"a needed reference set to null",
                   R"({"objects": [{"name": "Good"}, {"components": [{"type": "TestAnchored", "anchor": null}]}]})",
                   "/objects/1/components/0/anchor: 'anchor' is needed by content_test::TestAnchored and cannot be null"},
        BrokenCase{"a needed reference left out",
                   R"({"objects": [{"name": "Good"}, {"components": [{"type": "TestAnchored"}]}]})",
                   "/objects/1/components/0: 'anchor' is needed by content_test::TestAnchored and is missing"},
        BrokenCase{"enabled on a transform", R"({"objects": [{"children": [{"components": [{"type": "TestTile", "enabled": 1}]}]}]})",
                   "/objects/0/children/0/components/0/enabled: expected a boolean"}),
    [](const testing::TestParamInfo<BrokenCase>& info) {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores here, so "invalid JSON" becomes
        // "invalid_JSON". The cast is needed because isalnum is undefined for negative char
        // values.
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

struct Clashing : engine::Behaviour {
    int type = 0;
    static void DescribeFields(engine::FieldList<Clashing>& f) { f.Add("type", &Clashing::type); }
};

// A component entry in a scene file uses the key "type" to name the component, so a field called
// "type" could not be told from it. Registration refuses the class as a whole: Find must return
// null afterwards, not a half-registered entry.
TEST(TypeRegistryTest, AFieldNamedAfterAFileKeyIsRefusedAtRegistration) {
    EXPECT_THROW(engine::ComponentTypes::Register<Clashing>("Clashing"), engine::InvalidOperationError);
    EXPECT_EQ(engine::ComponentTypes::Find("Clashing"), nullptr);
}

TEST_F(SceneFileTest, HostileBytesAfterOrInsideASceneAreRefused) {
    struct Case {
        const char* what;
        // A std::string, because one text contains a NUL byte, at which a plain C string would end
        // and lose the rest.
        std::string text;
        const char* expected;
    };
    // The first text is 31 characters of valid JSON, so the NUL byte stands in column 32. A reader
    // that stopped there would accept the scene without noticing the rest. The second goes far
    // past the limit of 256 levels; without a limit, a recursive reader could exhaust the stack.
    const Case cases[] = {
        {"text after a NUL byte", std::string(R"({"objects": [{"name": "Good"}]})") + '\0' + "garbage", ":1:32: invalid JSON: a NUL byte"},
        {"40,000 nested arrays", R"({"objects": [{"name": "Good", "position": )" + std::string(40000, '[') + std::string(40000, ']') + "}]}",
         "invalid JSON: nested deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder folder;
        folder.Write("build.json", R"({"scenes": ["Broken"]})");
        auto file = folder.Write("scenes/Broken.json", c.text);
        UseContent(folder.Path());
        EXPECT_THAT([] { Scenes::LoadNow("Broken"); },
                    testing::ThrowsMessage<engine::ContentError>(testing::AllOf(HasSubstr(file.string()), HasSubstr(c.expected))));
        EXPECT_EQ(SceneObject::Find("Good"), nullptr);
    }
}

TEST_F(SceneFileTest, SceneNamesArePlainNamesInsideTheScenesFolder) {
    for (const char* name : {"../x", "/etc/passwd", "a/b", "", ".", "..", "Main\\..", "tab\tname"}) {
        SCOPED_TRACE(name);
        testing_support::TempFolder folder;
        // PrintJson escapes the backslash and the tab, so build.json stays valid JSON and is
        // refused for the name alone. "Main" takes position 0, which puts the bad name at
        // /scenes/1.
        auto file = folder.Write("build.json", std::string(R"({"scenes": ["Main", )") + engine::PrintJson(engine::JsonValue(name)) + "]}");
        // Constructing the source is enough to get the error; no scene has to be loaded, and no
        // scene file exists here.
        EXPECT_THAT([&] { engine::FileSceneSource source(folder.Path()); },
                    testing::ThrowsMessage<engine::ContentError>(HasSubstr(file.string() + ": /scenes/1: a scene name is the plain name")));
    }
}

TEST_F(SceneFileTest, ABrokenBuildListIsReported) {
    testing_support::TempFolder folder;
    auto file = folder.Write("build.json", R"({"scenes": ["A", 7]})");
    EXPECT_THAT([&] { engine::FileSceneSource source(folder.Path()); },
                testing::ThrowsMessage<engine::ContentError>(HasSubstr(file.string() + ": /scenes/1: expected a string")));
    // The duplicate is reported at its second position, 2, and the message also gives the first,
    // 0. The file is written over, and a new source reads it again.
    file = folder.Write("build.json", R"({"scenes": ["Loader", "Main", "Loader"]})");
    EXPECT_THAT([&] { engine::FileSceneSource source(folder.Path()); },
                testing::ThrowsMessage<engine::ContentError>(
                    HasSubstr(file.string() + ": /scenes/2: the scene \"Loader\" is listed twice (also at 0)")));
    // A folder without build.json is an error as well, not an empty build list.
    testing_support::TempFolder empty;
    EXPECT_THAT([&] { engine::FileSceneSource source(empty.Path()); },
                testing::ThrowsMessage<engine::ContentError>(HasSubstr("build.json: cannot be read")));
}

// "sortingLayers" is the renderer's section of build.json: it reads it, and its defaults
// come back with a build list that has none.
TEST_F(SceneFileTest, TheSortingLayersSectionIsReadByTheRenderersReader) {
    using engine::SortingLayers;
    testing_support::TempFolder folder;
    folder.Write("build.json", R"({"scenes": ["A"], "sortingLayers": ["Back", "Default", "Front"]})");
    engine::FileSceneSource layered(folder.Path());
    EXPECT_THAT(SortingLayers::Names(), testing::ElementsAre("Back", "Default", "Front"));
    // Front is third in the list, at index 2, yet its value is 1: it lies one place after Default,
    // so the value is not the plain index.
    EXPECT_EQ(SortingLayers::ValueOf("Front"), 1);

    folder.Write("build.json", R"({"scenes": ["A"]})");
    // The layer names are shared, static state. Reading a list without the section must therefore
    // replace them, or the three names from the source above would remain.
    engine::FileSceneSource plain(folder.Path());
    EXPECT_THAT(SortingLayers::Names(), testing::ElementsAre("Default"));

    // The second row misspells the key. It is refused and not ignored, since otherwise a typing
    // mistake would quietly give the default layers.
    for (const auto& [json, message] : {std::pair{R"({"scenes": ["A"], "sortingLayers": "Front"})", ": /sortingLayers: expected an array"},
                                        std::pair{R"({"scenes": ["A"], "sortLayers": []})", ": /: unknown key 'sortLayers'"}}) {
        SCOPED_TRACE(json);
        auto file = folder.Write("build.json", json);
        EXPECT_THAT([&] { engine::FileSceneSource source(folder.Path()); },
                    testing::ThrowsMessage<engine::ContentError>(HasSubstr(file.string() + message)));
    }
}

}  // namespace
