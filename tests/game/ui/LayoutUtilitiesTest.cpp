/*
 * Checks four layout helpers in a headless scene, by building small trees of rects and reading
 * back sizes and positions. The progress bar tests share a fixture that wires a fill rect into a
 * bar; the others build their own harness and objects. Much of the work happens over frames, so
 * the order of calls matters: a reference is set before the component needs it, and the harness is
 * stepped before a delayed result is read. Expected values are worked out from the sizes given to
 * the parent, the rows and the insets.
 */
#include "game/ui/layout/DynamicHeightPanel.h"
#include "game/ui/layout/ProgressBar.h"
#include "game/ui/layout/RectTransformExtensions.h"
#include "game/ui/layout/TextContainerSizeFitter.h"

#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

using namespace Torvane::Platform;
using Torvane::Utility::RectTransformExtensions;
using Torvane::Utility::UI::DynamicHeightPanel;
using Torvane::Utility::UI::ProgressBar;

namespace {

// Both anchors sit at the parent's centre, so the size delta is the size itself: 400 by 40 stays
// so whatever the parent measures. The rect belongs to the object, and the caller only holds a
// reference to it.
RectTransform& Box(GameObject& object, float width, float height) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({width, height});
    return rect;
}

// The bar is 400 wide, so the fill's x position reads as progress times 400: 0 is empty, 200 is
// half and 400 is full.
class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& barObject = m_harness.ActiveScene().CreateObject("bar");
        Box(barObject, 400.0f, 40.0f);
        auto& fillObject = m_harness.ActiveScene().CreateObject("fill", &barObject);
        // The fill starts only 10 wide, so a width of 400 later can come only from the bar
        // resizing it.
        m_fill = &Box(fillObject, 10.0f, 40.0f);
        // The object is inactive while the component is added, so the bar's first enable comes
        // after its fill handle is set. Adding the component to an active object would enable it
        // with no fill to size.
        barObject.SetActive(false);
        m_bar = &barObject.AddComponent<ProgressBar>();
        m_bar->m_fill = Handle<RectTransform>::From(*m_fill);
        barObject.SetActive(true);
        m_harness.Step();
    }
    float FillX() const { return m_fill->AnchoredPosition().x; }

    HeadlessHarness m_harness;
    RectTransform* m_fill = nullptr;
    ProgressBar* m_bar = nullptr;
};

} // namespace

TEST_F(ProgressBarTest, FirstEnableTakesTheParentWidthAndMovesClamp) {
    EXPECT_FLOAT_EQ(m_bar->Width(), 400.0f);
    EXPECT_FLOAT_EQ(m_fill->GetRect().width, 400.0f);
    EXPECT_FLOAT_EQ(FillX(), 0.0f);
    bool done = false;
    // 1.5 is clamped to 1, which gives 1 x 400 = 400. Without animation both the position and the
    // completion are due before the call returns, so no step follows.
    m_bar->Move(1.5f, false, [&] { done = true; });
    EXPECT_FLOAT_EQ(FillX(), 400.0f);
    EXPECT_TRUE(done);
    m_bar->Move(-0.2f, false);
    EXPECT_FLOAT_EQ(FillX(), 0.0f);
}

// The two counters tell which completion ran. A move that is cut short must stay silent, while the
// one that replaces it reports once.
TEST_F(ProgressBarTest, ANewMoveCutsTheRunningAnimationWithoutItsCompletion) {
    int first = 0, second = 0;
    m_bar->Move(1.0f, true, [&] { ++first; });
    // Stops the first move partway: the fill has left 0, but its completion has not run yet when
    // the next move begins.
    m_harness.RunFor(0.1);
    EXPECT_GT(FillX(), 0.0f);
    m_bar->Move(0.5f, true, [&] { ++second; });
    m_harness.RunFor(0.5);
    EXPECT_FLOAT_EQ(FillX(), 200.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // A direct set while an animation runs: the animation must not overwrite it afterwards.
    m_bar->Move(1.0f, true, [&] { ++first; });
    m_harness.RunFor(0.05);
    // The direct set lands on 0.25 x 400 = 100. The half second that follows would carry the fill
    // on to 400 if the old animation were still alive.
    m_bar->Move(0.25f, false);
    m_harness.RunFor(0.5);
    EXPECT_FLOAT_EQ(FillX(), 100.0f);
    EXPECT_EQ(first, 0);
}

TEST(LayoutUtilities, DynamicHeightPanelSumsItsRowsAndPadding) {
    HeadlessHarness harness;
    auto& panelObject = harness.ActiveScene().CreateObject("panel");
    auto& panelRect = Box(panelObject, 300.0f, 10.0f);
    auto& panel = panelObject.AddComponent<DynamicHeightPanel>();
    panel.m_padding = 24.0f;
    // With no rows the height is the padding alone, 24, and the width stays as it was.
    panel.UpdateHeight();
    EXPECT_FLOAT_EQ(panelRect.GetRect().height, 24.0f);
    EXPECT_FLOAT_EQ(panelRect.GetRect().width, 300.0f);
    for (float height : {30.0f, 50.0f}) {
        auto& row = harness.ActiveScene().CreateObject("row", &panelObject);
        panel.m_considerInHeight.push_back(Handle<RectTransform>::From(Box(row, 100.0f, height)));
    }
    // The padding counts once and not per row: 30 + 50 + 24 = 104.
    panel.UpdateHeight();
    EXPECT_FLOAT_EQ(panelRect.GetRect().height, 104.0f);
}

TEST(LayoutUtilities, EdgeSettersAndStretch) {
    HeadlessHarness harness;
    auto& parent = harness.ActiveScene().CreateObject("parent");
    Box(parent, 200.0f, 100.0f);
    auto& child = harness.ActiveScene().CreateObject("child", &parent);
    auto& rect = child.AddComponent<RectTransform>();
    // Position and scale are set to odd values first, so the checks show that the stretch replaces
    // z with -7 and brings the scale back to 1.
    child.GetTransform().SetLocalPosition({3.0f, 4.0f, 5.0f});
    child.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    RectTransformExtensions::StretchWithZPos(rect, -7.0f);
    EXPECT_FLOAT_EQ(rect.GetRect().width, 200.0f);
    EXPECT_FLOAT_EQ(rect.GetRect().height, 100.0f);
    EXPECT_FLOAT_EQ(child.GetTransform().LocalPosition().z, -7.0f);
    EXPECT_FLOAT_EQ(child.GetTransform().LocalScale().x, 1.0f);

    // The setters take insets as positive distances from each edge. Right and top are stored
    // negated, because the maximum offset is measured from the parent's upper right corner. The
    // insets then shrink the 200 by 100 parent to 200 - 10 - 20 = 170 and 100 - 5 - 15 = 80.
    RectTransformExtensions::SetLeft(rect, 10.0f);
    RectTransformExtensions::SetRight(rect, 20.0f);
    RectTransformExtensions::SetTop(rect, 5.0f);
    RectTransformExtensions::SetBottom(rect, 15.0f);
    EXPECT_FLOAT_EQ(rect.OffsetMin().x, 10.0f);
    EXPECT_FLOAT_EQ(rect.OffsetMax().x, -20.0f);
    EXPECT_FLOAT_EQ(rect.OffsetMax().y, -5.0f);
    EXPECT_FLOAT_EQ(rect.OffsetMin().y, 15.0f);
    EXPECT_FLOAT_EQ(rect.GetRect().width, 170.0f);
    EXPECT_FLOAT_EQ(rect.GetRect().height, 80.0f);
}

TEST(LayoutUtilities, TextBoxFollowsItsTextOneFrameAfterAChange) {
    HeadlessHarness harness;
    auto& boxObject = harness.ActiveScene().CreateObject("box");
    auto& box = Box(boxObject, 50.0f, 20.0f);
    auto& labelObject = harness.ActiveScene().CreateObject("label", &boxObject);
    auto& labelRect = labelObject.AddComponent<RectTransform>();
    RectTransformExtensions::Stretch(labelRect);
    RectTransformExtensions::SetLeft(labelRect, 8.0f);
    RectTransformExtensions::SetRight(labelRect, 8.0f);
    RectTransformExtensions::SetTop(labelRect, 4.0f);
    RectTransformExtensions::SetBottom(labelRect, 4.0f);
    auto& label = labelObject.AddComponent<Label>();
    // With wrapping off, the width of the text follows its length and not that of the box, which
    // the width checks below depend on.
    label.SetWordWrap(false);
    label.SetText("Hint");
    auto& fitter = boxObject.AddComponent<Torvane::Utility::UI::TextContainerSizeFitter>();
    fitter._textContainerRectTransform = Handle<RectTransform>::From(box);
    fitter._textLabel = Handle<Label>::From(label);
    fitter._verticalTextOffset = 2.0f;
    harness.Step(3);
    const auto first = box.SizeDelta();
    // The box is the rendered text plus the label's insets: 8 + 8 = 16 across, and 4 + 4 + 2 = 10
    // down, where the 2 is the fitter's vertical offset.
    EXPECT_FLOAT_EQ(first.x, label.RenderedSize().x + 16.0f);
    EXPECT_FLOAT_EQ(first.y, label.RenderedSize().y + 10.0f);

    fitter.ChangeText("A much longer hint text");
    harness.Step();
    EXPECT_FLOAT_EQ(box.SizeDelta().x, first.x); // not yet: the resize waits a frame, then its own frame
    harness.Step(2);
    EXPECT_GT(box.SizeDelta().x, first.x);
    EXPECT_FLOAT_EQ(box.SizeDelta().x, label.RenderedSize().x + 16.0f);

    // Without the horizontal fit the box goes back to the width of 50 it had before the fitter
    // first ran, rather than keeping that of the last text.
    fitter._fitHorizontally = false;
    fitter.ResizeTextContainer();
    harness.Step(2);
    EXPECT_FLOAT_EQ(box.SizeDelta().x, 50.0f);
}
