/*
 * Checks how a child's world position, rotation, scale and active state follow from its parents,
 * and what changes when it gets another parent. Objects are built in a headless scene, and the
 * values are read straight after each change, with no frame stepped in between. World values are
 * computed through the parent chain, so the tests compare local and world readings of the same
 * object.
 */
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

using namespace Torvane::Platform;

namespace {

// Compares with a tolerance, since rotations in float arithmetic leave small rounding errors.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Transform, WorldPositionComposesTranslationRotationAndScale) {
    HeadlessHarness harness;
    auto& parent = harness.ActiveScene().CreateObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 0, 90});
    parent.GetTransform().SetLocalScale({2, 2, 1});
    auto& child = harness.ActiveScene().CreateObject("child", &parent);
    child.GetTransform().SetLocalPosition({1, 0, 0});

    // Scale comes first, then rotation, then translation: (1,0,0) doubles to (2,0,0), turns by 90
    // degrees to (0,2,0) and moves to (10,2,0).
    ExpectNear(child.GetTransform().Position(), {10, 2, 0});
    ExpectNear(parent.GetTransform().InverseTransformPoint({10, 2, 0}), {1, 0, 0});
    child.GetTransform().SetPosition({10, 4, 0});
    // The way back: (10,4,0) less the parent's position is (0,4,0), turned back (4,0,0), halved
    // (2,0,0).
    ExpectNear(child.GetTransform().LocalPosition(), {2, 0, 0});
    ExpectNear(child.GetTransform().EulerAngles(), {0, 0, 90});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 1});
}

TEST(Transform, ReparentingKeepsWorldPositionUnlessToldOtherwise) {
    HeadlessHarness harness;
    auto& a = harness.ActiveScene().CreateObject("a");
    a.GetTransform().SetLocalPosition({5, 5, 0});
    a.GetTransform().SetLocalEulerAngles({0, 0, 30});
    auto& b = harness.ActiveScene().CreateObject("b");
    b.GetTransform().SetLocalPosition({-3, 2, 1});
    b.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    auto& item = harness.ActiveScene().CreateObject("item", &a);
    item.GetTransform().SetLocalPosition({1, 2, 3});
    const Vector3 world = item.GetTransform().Position();
    const Vector3 worldEuler = item.GetTransform().EulerAngles();

    item.SetParent(&b);
    ExpectNear(item.GetTransform().Position(), world);
    ExpectNear(item.GetTransform().EulerAngles(), worldEuler);
    // To keep a world scale of 1 under a parent scaled by 0.5, the local x and y scale must become
    // 2.
    ExpectNear(item.GetTransform().LossyScale(), {1, 1, 1});
    EXPECT_EQ(item.Parent(), &b);
    EXPECT_EQ(a.Children().size(), 0u);

    item.SetParent(nullptr);
    ExpectNear(item.GetTransform().LocalPosition(), world);

    item.SetParent(&a, false);
    // With false the local position is kept instead, so the item moves in the world along with a's
    // offset and rotation.
    ExpectNear(item.GetTransform().LocalPosition(), world);
    // A cycle is refused.
    a.SetParent(&item);
    // The item is a child of a at this point, so a stays at the root.
    EXPECT_EQ(a.Parent(), nullptr);
}

TEST(Transform, DeactivatingAParentDisablesTheSubtree) {
    HeadlessHarness harness;
    auto& root = harness.ActiveScene().CreateObject("root");
    auto& child = harness.ActiveScene().CreateObject("child", &root);
    root.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    child.SetParent(nullptr);
    // The child's own flag stayed true throughout, so leaving the inactive parent is enough to
    // make it active again.
    EXPECT_TRUE(child.ActiveInHierarchy());
}

} // namespace
