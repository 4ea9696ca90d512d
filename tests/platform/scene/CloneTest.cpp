// Cloning templates: copies of hierarchies, components and fields, with references remapped.

#include <gmock/gmock.h>

#include "platform/scene/Clone.h"
#include "platform/scene/Lifetime.h"
#include "tests/platform/scene/ContentTypes.h"
#include "tests/support/HeadlessFixture.h"

using content_test::TestRecorder;
using content_test::TestSpawner;
using content_test::TestTile;
using engine::Clone;
using engine::SceneObject;

namespace {

// Left out of ENGINE_REGISTER_COMPONENT on purpose, so that a clone meets a component whose type
// the registry does not know.
class Unregistered : public engine::Behaviour {};

// SetUp builds a fresh template for each test: Tile with the children Start, End and Coin, plus
// Outside, which has no parent. The pointers are plain views of scene objects, and the fixture
// does not delete them.
class CloneTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The call list is static and outlives a test, so entries left by an earlier one have to
        // go first.
        TestRecorder::Calls().clear();
        // A tile template: root with a TestTile, two marker children, a coin child.
        tile = &SceneObject::Create("Tile");
        // Switched off before the coin gets its recorder, so Coin.OnCreate does not run on the
        // template and the list is still empty when a test starts.
        tile->SetActive(false);
        start = &SceneObject::Create("Start", &tile->GetTransform());
        end = &SceneObject::Create("End", &tile->GetTransform());
        end->GetTransform().SetLocalPosition({0, 0, 12});
        coin = &SceneObject::Create("Coin", &tile->GetTransform());
        coin->SetLayer(10);
        coin->AddComponent<TestRecorder>();
        outside = &SceneObject::Create("Outside");
        body = &tile->AddComponent<TestTile>();
        // The references cover the cases a copy must tell apart: transforms of children, the
        // component itself, an object inside the template and one outside it.
        body->start = start->GetTransform();
        body->end = end->GetTransform();
        body->self = *body;
        body->spots = {*coin, *outside};
        coin->GetComponent<TestRecorder>()->partner = *outside;
    }
    SceneObject *tile, *start, *end, *coin, *outside;
    TestTile* body;
};

TEST_F(CloneTest, CopiesTheHierarchyAndRemapsReferencesInsideIt) {
    auto& parent = SceneObject::Create("Streamer");
    // Cloning a component copies the whole object that owns it and returns the matching component
    // of the copy, so the new root is reached through Owner().
    TestTile& copy = Clone(*body, &parent.GetTransform());
    SceneObject& root = copy.Owner();
    EXPECT_NE(&root, tile);
    EXPECT_EQ(root.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(root.GetTransform().ChildCount(), 3);

    EXPECT_EQ(copy.start.Get(), root.GetTransform().Find("Start"));
    EXPECT_EQ(copy.end->LocalPosition(), engine::Vector3(0, 0, 12));
    // A self reference has to point at the new component; a plain field copy would still name the
    // template's.
    EXPECT_EQ(copy.self.Get(), &copy);
    ASSERT_EQ(copy.spots.size(), 2u);
    EXPECT_EQ(copy.spots[0].Get(), &root.GetTransform().Find("Coin")->Owner());
    EXPECT_EQ(copy.spots[1].Get(), outside);  // outside the template: kept
    auto* copiedCoin = root.GetTransform().Find("Coin");
    EXPECT_EQ(copiedCoin->Owner().Layer(), 10);
    EXPECT_EQ(copiedCoin->Owner().GetComponent<TestRecorder>()->partner.Get(), outside);
    // The template is untouched.
    EXPECT_EQ(body->start.Get(), &start->GetTransform());
}

TEST_F(CloneTest, ACloneKeepsItsTemplatesActivityAndWakesWhenActivated) {
    SceneObject& copy = Clone(*tile);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_TRUE(TestRecorder::Calls().empty());  // an inactive clone gets no OnCreate
    copy.SetActive(true);
    // The coin's recorder is the one component here that logs, so a single entry means that it
    // woke exactly once.
    EXPECT_THAT(TestRecorder::Calls(), testing::ElementsAre("Coin.OnCreate"));

    // Waking the template logs its own coin as well, so the list is cleared before the clone is
    // made.
    tile->SetActive(true);
    TestRecorder::Calls().clear();
    Clone(*tile);  // an active clone wakes inside Clone
    EXPECT_THAT(TestRecorder::Calls(), testing::ElementsAre("Coin.OnCreate"));
}

// Clone reads the template as it stands at the time of the call. The first copy keeps angle 0, and
// the second, made after the edits, has 90 degrees and no spots.
TEST_F(CloneTest, ChangesToATemplateReachLaterClones) {
    auto& parent = SceneObject::Create("Streamer");
    SceneObject& first = Clone(*tile, &parent.GetTransform());
    tile->GetTransform().SetLocalEulerAngles({0, 0, 90});
    body->spots.clear();
    SceneObject& second = Clone(*tile, &parent.GetTransform());
    EXPECT_NEAR(first.GetTransform().LocalEulerAngles().z, 0.0f, 1e-4f);
    EXPECT_NEAR(second.GetTransform().LocalEulerAngles().z, 90.0f, 1e-4f);
    EXPECT_TRUE(second.GetComponent<TestTile>()->spots.empty());
}

TEST_F(CloneTest, PlacementWithAndWithoutAParent) {
    tile->GetTransform().SetLocalPosition({1, 2, 3});
    auto& parent = SceneObject::Create("Parent");
    parent.GetTransform().SetPosition({0, 0, 100});
    // The copy keeps the template's local position: (1, 2, 3) under a parent at (0, 0, 100) ends
    // up at (1, 2, 103) in the world. Without a parent, local and world position agree.
    EXPECT_EQ(Clone(*tile, &parent.GetTransform()).GetTransform().Position(), engine::Vector3(1, 2, 103));
    EXPECT_EQ(Clone(*tile).GetTransform().Position(), engine::Vector3(1, 2, 3));
    // A position and rotation passed in are in world space. The copy lands at (5, 5, 5) although
    // its parent stands at z = 100, which makes its local z -95.
    SceneObject& placed = Clone(*coin, engine::Vector3(5, 5, 5), engine::math::Euler(0, 0, 45), &parent.GetTransform());
    EXPECT_EQ(placed.GetTransform().Position(), engine::Vector3(5, 5, 5));
    EXPECT_NEAR(placed.GetTransform().EulerAngles().z, 45.0f, 1e-3f);
}

TEST_F(CloneTest, AComponentOfAnUnregisteredTypeCannotBeClonedAndLeavesNoHalfCopy) {
    // The component sits on a child, so the message must name Coin and not the root that was asked
    // for. The object count then shows that no part of the copy stays in the scene.
    coin->AddComponent<Unregistered>();
    std::size_t objectsBefore = engine::Scenes::Active().ObjectCount();
    EXPECT_THAT([&] { Clone(*tile); }, testing::ThrowsMessage<engine::InvalidOperationError>(
                                           testing::HasSubstr("'Coin' cannot be cloned: its component type")));
    EXPECT_EQ(engine::Scenes::Active().ObjectCount(), objectsBefore);
}

TEST_F(CloneTest, AnObjectCannotBeClonedUnderItselfOrItsDescendants) {
    std::size_t objectsBefore = engine::Scenes::Active().ObjectCount();
    // The tile stands for the object itself and the coin for a descendant; both would put the copy
    // inside its own source.
    for (SceneObject* parent : {tile, coin}) {
        SCOPED_TRACE(parent->Name());
        EXPECT_THAT([&] { Clone(*tile, &parent->GetTransform()); },
                    testing::ThrowsMessage<engine::InvalidOperationError>(testing::HasSubstr(
                        "'Tile' cannot be cloned under '" + parent->Name() + "': that is the object or one of its own")));
        // The overload that takes a component must refuse too, since it copies the same owner.
        EXPECT_THAT([&] { Clone(*body, &parent->GetTransform()); }, testing::Throws<engine::InvalidOperationError>());
    }
    EXPECT_EQ(engine::Scenes::Active().ObjectCount(), objectsBefore);
    EXPECT_EQ(tile->GetTransform().ChildCount(), 3);
    // A copy of a part may go anywhere else in the hierarchy, also under its original's parent.
    SceneObject& copy = Clone(*coin, &tile->GetTransform());
    EXPECT_EQ(copy.GetTransform().Parent(), &tile->GetTransform());
}

}  // namespace
