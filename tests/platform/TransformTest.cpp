// Transforms: local and world values through parents, rotation helpers and reparenting.

#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "platform/scene/SceneObject.h"
#include "tests/support/HeadlessFixture.h"

using engine::SceneObject;
using engine::Vector3;
namespace math = engine::math;

namespace {

// Each component is compared on its own with an absolute tolerance. A failure is reported at these
// lines and not at the caller's, so loops over cases need SCOPED_TRACE or distinct values to tell
// which case broke.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public testing_support::HeadlessTest {};

TEST_F(TransformTest, WorldValuesComposeThroughParents) {
    auto& parent = SceneObject::Create("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation(math::Euler(0, 0, 90));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    auto& child = SceneObject::Create("Child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});

    // The child's point is scaled, turned and then moved: (1,0,0) becomes (2,0,0) by the scale,
    // (0,2,0) by the 90 degree z turn and (10,2,0) by the parent's position. Another order of
    // these steps gives another point.
    ExpectNear(child.GetTransform().Position(), {10, 2, 0});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});
    // The way back must undo exactly those steps, so the child's world position gives its local
    // position again.
    ExpectNear(parent.GetTransform().InverseTransformPoint({10, 2, 0}), {1, 0, 0});

    // Setting a world position stores a local one, so the parent's steps are undone in reverse:
    // (0,0,5) less (10,0,0) is (-10,0,5), turned back by 90 degrees it is (0,10,5), and halved it
    // is (0,5,2.5).
    child.GetTransform().SetPosition({0, 0, 5});
    ExpectNear(child.GetTransform().Position(), {0, 0, 5});
    ExpectNear(child.GetTransform().LocalPosition(), {0, 5, 2.5f});
}

TEST_F(TransformTest, EulerAnglesRoundTripInTheGamesAxisOrder) {
    // The angles are compared as given, so the conversion back must answer 200 and 350 and not
    // -160 and -10. An x of 85 comes close to 90, where the y and z turns can no longer be told
    // apart.
    const Vector3 cases[] = {{0, 0, 90}, {30, 45, 60}, {10, 200, 350}, {0, 90, 0}, {85, 10, 20}};
    for (Vector3 degrees : cases) {
        Vector3 back = math::EulerAngles(math::Euler(degrees));
        ExpectNear(back, degrees, 1e-2f);
    }
    // The order is z, then x, then y: a z turn applied first.
    Vector3 turned = math::Euler(90, 0, 90) * Vector3(1, 0, 0);
    // The z turn takes (1,0,0) to (0,1,0), and the x turn takes that to (0,0,1). With x first, the
    // vector would lie on the turning axis, stay put and end at (0,1,0).
    ExpectNear(turned, {0, 0, 1});
}

TEST_F(TransformTest, ReplacingOnlyTheZRotationKeepsXAndY) {
    auto& tile = SceneObject::Create("Tile");
    tile.GetTransform().SetEulerAngles({20, 30, 0});
    // The same orientation also has the angles (160, 210, 180). Code that reads all three and
    // replaces only z works only if x and y come back as 20 and 30.
    Vector3 euler = tile.GetTransform().EulerAngles();
    tile.GetTransform().SetEulerAngles({euler.x, euler.y, 135});
    ExpectNear(tile.GetTransform().EulerAngles(), {20, 30, 135}, 1e-2f);
}

TEST_F(TransformTest, RotateAroundTurnsPositionAndOrientation) {
    auto& runner = SceneObject::Create("Runner");
    runner.GetTransform().SetPosition({4, 0, 7});
    // The axis runs through the origin along z, so the point's z of 7 stays while (4,0) swings to
    // (0,4). The object turns along with its position, which the check of Right() shows.
    runner.GetTransform().RotateAround({0, 0, 0}, {0, 0, 1}, 90);
    ExpectNear(runner.GetTransform().Position(), {0, 4, 7});
    ExpectNear(runner.GetTransform().Right(), {0, 1, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldValuesOrLocalValues) {
    auto& a = SceneObject::Create("A");
    a.GetTransform().SetPosition({5, 0, 0});
    a.GetTransform().SetLocalScale({2, 2, 2});
    auto& b = SceneObject::Create("B");
    b.GetTransform().SetPosition({1, 1, 1});

    // By default the world values are kept, so the local ones must be worked out anew: x becomes
    // (1 - 5) / 2 = -2 and the local scale 0.5.
    b.GetTransform().SetParent(&a.GetTransform());
    ExpectNear(b.GetTransform().Position(), {1, 1, 1});
    ExpectNear(b.GetTransform().LossyScale(), {1, 1, 1});

    auto& c = SceneObject::Create("C");
    c.GetTransform().SetLocalPosition({1, 0, 0});
    // With false the local position stays (1,0,0) and is now read in the new parent's space: 5 + 2
    // * 1 = 7.
    c.GetTransform().SetParent(&a.GetTransform(), false);
    ExpectNear(c.GetTransform().Position(), {7, 0, 0});
    EXPECT_EQ(a.GetTransform().ChildCount(), 2);
    EXPECT_EQ(c.GetTransform().SiblingIndex(), 1);

    // C is already a child of A, so this would close a loop, and walks up through Parent() would
    // not end. The refusal is a logged error, not an exception, and leaves A without a parent.
    a.GetTransform().SetParent(&c.GetTransform());  // a cycle is refused
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(Logged("cannot become a child of its own descendant", engine::LogLevel::Error));
}

// World values are kept between reads: each change anywhere above must reach them, and
// the change count must move exactly when they may have changed.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
    auto& root = SceneObject::Create("Root");
    auto& middle = SceneObject::Create("Middle", &root.GetTransform());
    auto& leaf = SceneObject::Create("Leaf", &middle.GetTransform());
    auto& other = SceneObject::Create("Other");
    middle.GetTransform().SetLocalPosition({0, 3, 0});
    leaf.GetTransform().SetLocalPosition({1, 0, 0});
    engine::Transform& t = leaf.GetTransform();
    // The world values as the chain of local matrices gives them.
    auto expected = [&] {
        engine::Matrix4 m(1.0f);
        // Each parent's matrix goes on the left, so the leaf's own transform applies first and the
        // root's last. This walk uses only local matrices, which makes it an independent check on
        // the kept world values.
        for (const engine::Transform* at = &t; at; at = at->Parent()) m = at->LocalMatrix() * m;
        return Vector3(m[3]);
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool moves;  // the leaf's world values (may) change
    };
    // The cases run in this order on the same objects, and each starts from what the one before
    // left. From the fourth on, the middle hangs under Other, which is why moving the root then no
    // longer counts for the leaf.
    const Case cases[] = {
        {"the root moves", [&] { root.GetTransform().SetLocalPosition({2, 0, 0}); }, true},
        {"the root turns", [&] { root.GetTransform().SetLocalRotation(math::Euler(0, 0, 90)); }, true},
        {"the root scales", [&] { root.GetTransform().SetLocalScale({2, 1, 1}); }, true},
        {"the middle is reparented", [&] { middle.GetTransform().SetParent(&other.GetTransform(), false); }, true},
        {"the middle's new parent moves", [&] { other.GetTransform().SetLocalPosition({0, 0, 4}); }, true},
        {"the old parent moves", [&] { root.GetTransform().SetLocalPosition({9, 9, 9}); }, false},
        {"the leaf is placed in the world", [&] { t.SetPosition({1, 2, 3}); }, true},
        {"the leaf is put where it stands", [&] { t.SetLocalPosition(t.LocalPosition()); }, false},
        {"the leaf's zero changes its sign", [&] { t.SetLocalPosition({0.0f, 1, 1}); t.SetLocalPosition({-0.0f, 1, 1}); }, true},
        {"nothing", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        ExpectNear(t.Position(), expected());  // read: the kept values are up to date now
        const std::uint32_t before = t.WorldChangeCount();
        c.apply();
        // The check goes both ways: a count that stands still after a real change fails, and so
        // does one that moves when nothing above or in the leaf changed.
        EXPECT_EQ(t.WorldChangeCount() != before, c.moves);
        ExpectNear(t.Position(), expected());
        ExpectNear(t.TransformPoint({0, 1, 0}), Vector3(t.LocalToWorldMatrix() * engine::Vector4(0, 1, 0, 1)));
        // Only the root is ever given a scale, so the leaf has the root's scale while the middle
        // hangs under it, and a scale of 1 afterwards.
        ExpectNear(t.LossyScale(), middle.GetTransform().Parent() == &root.GetTransform() ? root.GetTransform().LocalScale()
                                                                                          : Vector3(1.0f));
    }
}

// A point brought into a parent's space comes out bit for bit as the full computation
// (unrotating by the inverse rotation, then dividing by the scale) gives it, also where the
// parent has no rotation: zeros keep their sign, infinities give what they give.
TEST_F(TransformTest, PointsIntoLocalSpaceAreExactlyTheFullComputation) {
    const float inf = std::numeric_limits<float>::infinity();
    auto full = [](const engine::Transform& t, Vector3 world) {
        // The object has no parent, so its local values are also its world values and one level of
        // undoing is enough.
        Vector3 inParent = world - t.LocalPosition();
        Vector3 unrotated = glm::inverse(t.LocalRotation()) * inParent;
        return unrotated / t.LocalScale();
    };
    // Comparing floats with == would take 0 and -0 as equal and a NaN as unequal to itself.
    // Infinite inputs can lead to NaN, as 0 times infinity does, so the raw bits are compared.
    auto bits = [](Vector3 v) {
        std::array<std::uint32_t, 3> b;
        std::memcpy(b.data(), &v, sizeof v);
        return b;
    };
    for (engine::Quaternion rotation : {math::Identity(), math::Euler(10, 20, 30)}) {
        auto& object = SceneObject::Create("Object");
        object.GetTransform().SetLocalPosition({1.5f, -2, 0.25f});
        object.GetTransform().SetLocalRotation(rotation);
        object.GetTransform().SetLocalScale({2, 0.5f, 3});
        // Points that share a coordinate with the object's position (1.5, -2, 0.25) give
        // differences of exactly zero, where the sign of a zero could go astray.
        for (Vector3 world : {Vector3(3.1f, -7, 12), Vector3(1.5f, 5, 0.25f), Vector3(1.5f, -2, 0.25f), Vector3(0, -0.0f, -2),
                              Vector3(inf, 1, 2), Vector3(-inf, 0, 1)}) {
            SCOPED_TRACE(testing::Message() << world.x << ", " << world.y << ", " << world.z);
            EXPECT_EQ(bits(object.GetTransform().InverseTransformPoint(world)), bits(full(object.GetTransform(), world)));
        }
    }
}

// The same place in the world is the same local position only while nothing above has
// changed: a change anywhere up the chain, seen or not, moves where it lands.
TEST_F(TransformTest, APlaceInTheWorldFollowsEveryChangeAbove) {
    auto& root = SceneObject::Create("Root");
    auto& middle = SceneObject::Create("Middle", &root.GetTransform());
    auto& parent = SceneObject::Create("Parent", &middle.GetTransform());
    auto& other = SceneObject::Create("Other");
    other.GetTransform().SetLocalPosition({0, 7, 0});
    auto& leaf = SceneObject::Create("Leaf", &parent.GetTransform());
    engine::Transform& t = leaf.GetTransform();
    const Vector3 place(3, -4, 12);
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"the root moves, twice unseen", [&] {
             root.GetTransform().SetLocalPosition({1, 0, 0});
             root.GetTransform().SetLocalPosition({2, 0, 0});
         }},
        {"the root moves around a place set unseen", [&] {
             root.GetTransform().SetLocalPosition({3, 0, 0});
             // With the root at x = 3 the leaf's local x is 0 here. Once the root stands at 4, the
             // same place must give -1, although nobody read the leaf in between.
             t.SetPosition(place);
             root.GetTransform().SetLocalPosition({4, 0, 0});
         }},
        {"the middle turns", [&] { middle.GetTransform().SetLocalRotation(math::Euler(0, 30, 0)); }},
        {"the parent scales", [&] { parent.GetTransform().SetLocalScale({2, 2, 2}); }},
        {"the middle gets a new parent", [&] { middle.GetTransform().SetParent(&other.GetTransform(), false); }},
        {"the leaf gets a new parent", [&] { t.SetParent(&middle.GetTransform(), false); }},
    };
    // The changes add up from case to case on the same chain of objects.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // The place is set before and after the change, so an answer remembered from the first
        // call would show up as wrong in the second. With the root moved to x = 2, the local x
        // must go from 3 to 1.
        t.SetPosition(place);
        c.apply();
        t.SetPosition(place);
        // The local position must equal the direct computation exactly, not nearly. The world
        // check after it is needed too, since both sides here could agree on the same outdated
        // value.
        EXPECT_EQ(t.LocalPosition(), t.Parent()->InverseTransformPoint(place));
        ExpectNear(t.Position(), place);
    }
}

}  // namespace
