/*
 * Drives the slider, the layout group with its size fitter, and the scroll list through a headless
 * runtime. The fixture holds a scene, a pointer input bound to its runtime and one canvas, under
 * which the tests hang their nodes. Pointer events are queued in pixels, which ScreenPoint makes
 * from design units, and take effect at the next Step. The scroll list's own calls are checked as
 * soon as they return, without a Step.
 */
#include "UiTestScene.h"

#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRaycaster.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <vector>

namespace Torvane::Platform {
namespace {

using Testing::UiTestScene;

class UiControlsTest : public ::testing::Test {
protected:
    // Declared first because input and canvas are built from it, and members are initialised in
    // this order.
    UiTestScene ui;
    PointerInput input{ui.harness.GetRuntime()};
    Canvas& canvas = ui.AddCanvas("canvas", 0);
};

TEST_F(UiControlsTest, SliderTakesWholeStepsFromPressAndDrag) {
    // The track is 1000 units wide around the centre, so design x maps to (x + 500) / 1000 of the
    // slider's range.
    GameObject& track =
        ui.AddImage("track", canvas.GetGameObject(), {0, 0}, {1000, 100}, Color::White()).GetGameObject();
    GameObject& fill = ui.AddNode("fill", track, {}, {0, 0});
    Slider& slider = track.AddComponent<Slider>();
    slider.SetFillRect(fill.GetComponent<RectTransform>());
    slider.SetRange(0, 10);
    slider.SetWholeNumbers(true);
    std::vector<float> values;
    auto sub = slider.ev_OnValueChanged.Subscribe([&](float v) { values.push_back(v); });

    input.QueuePointerDown(ui.ScreenPoint({-240, 0}));
    ui.harness.Step();
    EXPECT_EQ(slider.Value(), 3.0f) << "0.26 of the way rounds to 3";
    // x 100 would give 6, but both moves wait for the same Step, so listeners see just the last:
    // 0.96 of the way is 9.6, which rounds to 10.
    input.QueuePointerMove(ui.ScreenPoint({100, 0}));
    input.QueuePointerMove(ui.ScreenPoint({460, 0}));
    input.QueuePointerUp(ui.ScreenPoint({460, 0}));
    ui.harness.Step();
    EXPECT_EQ(slider.Value(), 10.0f);
    EXPECT_EQ(values, (std::vector<float>{3.0f, 10.0f})) << "queued moves collapse into the latest";
    EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->AnchorMax().x, 1.0f);

    // Clamps to the range and tells no listener, so the last recorded value stays 10 until
    // SetValue below.
    slider.SetValueWithoutNotify(-4);
    EXPECT_EQ(slider.Value(), 0.0f);
    slider.SetValue(6.4f);
    EXPECT_EQ(slider.Value(), 6.0f);
    EXPECT_EQ(values.back(), 6.0f);
}

TEST_F(UiControlsTest, LayoutGroupStacksChildrenAndFitterWrapsThem) {
    GameObject& panel = ui.AddNode("toast", canvas.GetGameObject(), {0, 0}, {600, 10});
    LayoutGroup& group = panel.AddComponent<LayoutGroup>(LayoutAxis::Vertical);
    group.SetPadding({20, 20, 10, 30});
    group.SetSpacing(5);
    // The width stays at the 600 given above, while the fitter replaces the height of 10 with what
    // the group needs.
    panel.AddComponent<ContentSizeFitter>().SetFit(FitMode::Unconstrained, FitMode::PreferredSize);
    ui.AddNode("a", panel, {}, {100, 40});
    // An inactive child adds neither its 1000 units nor a spacing, so the sum below has a single
    // 5.
    ui.AddNode("hidden", panel, {}, {100, 1000}).SetActive(false);
    Label& label = ui.AddNode("text", panel, {}, {100, 50}).AddComponent<Label>();
    label.SetFontSize(40);
    label.SetText("Hint unlocked");
    ui.harness.Step();

    const float textHeight = label.PreferredHeight();
    RectTransform& rt = *panel.GetComponent<RectTransform>();
    EXPECT_NEAR(rt.GetRect().height, 10 + 40 + 5 + textHeight + 30, 0.01f);
    EXPECT_NEAR(rt.GetRect().width, 600, 0.01f);
    const Rect a = ui.harness.GetRuntime().FindObjectByName("a")->GetComponent<RectTransform>()->GetRect();
    EXPECT_NEAR(a.width, 560, 0.01f) << "children fill the width inside the padding";
    const auto aCorners =
        ui.harness.GetRuntime().FindObjectByName("a")->GetComponent<RectTransform>()->ScreenCorners();
    const auto panelCorners = rt.ScreenCorners();
    const float scale = canvas.ScaleFactor();
    // Corner 3 is the top left and screen y grows downwards, so the difference is the top padding
    // in pixels.
    EXPECT_NEAR(aCorners[3].y - panelCorners[3].y, 10 * scale, 0.01f);

    group.SetAxis(LayoutAxis::Horizontal);
    // Children without a preferred size of their own count at their current size (a: 560 wide now).
    EXPECT_NEAR(group.PreferredSize().x, 20 + 560 + 5 + label.PreferredWidth() + 20, 0.5f);
}

// Serves one 300-unit cell followed by 100-unit ones. The created counter rises when the list has
// no cell to reuse, which lets the test tell recycling from creation.
class Cells final : public IScrollListDelegate {
public:
    explicit Cells(UiTestScene& ui) : m_ui(ui) {}
    int NumberOfCells(ScrollList&) override { return count; }
    float CellSize(ScrollList&, int index) override { return index == 0 ? 300.0f : 100.0f; }
    GameObject& CellForIndex(ScrollList& list, int index) override {
        GameObject* cell = list.DequeueReusableCell();
        if (cell == nullptr) {
            ++created;
            cell = &m_ui.GetScene().CreateObject("cell");
            EnsureRectTransform(*cell);
            cell->AddComponent<Image>();
        }
        // A reused cell still carries the name of its old index, so the name is set on both paths.
        cell->SetName(fmt::format("cell {}", index));
        return *cell;
    }
    int count = 100;
    int created = 0;

private:
    UiTestScene& m_ui;
};

TEST_F(UiControlsTest, ScrollListRecyclesCellsAndScrolls) {
    GameObject& viewport = ui.AddNode("list", canvas.GetGameObject(), {0, 0}, {800, 1000});
    viewport.AddComponent<RectMask>();
    viewport.AddComponent<Image>().SetColor(Color::Clear());
    ScrollList& list = viewport.AddComponent<ScrollList>();
    Cells cells(ui);
    list.SetDelegate(&cells);
    list.ReloadData();
    EXPECT_EQ(list.ContentSize(), 300.0f + 99 * 100.0f);
    // 1000 units show the 300-unit cell and seven more.
    EXPECT_EQ(list.VisibleCells().size(), 8u);
    EXPECT_EQ(list.VisibleCells().begin()->second->Name(), "cell 0");

    // Cell 50 starts after the 300-unit cell and 49 others, at 5200. The next 1000 units hold
    // cells 50 to 59, so two new cells join the eight reused ones.
    list.JumpToIndex(50);
    EXPECT_EQ(list.ScrollPosition(), 300.0f + 49 * 100.0f);
    EXPECT_EQ(list.VisibleCells().begin()->first, 50);
    EXPECT_EQ(list.VisibleCells().size(), 10u);
    EXPECT_EQ(cells.created, 10) << "the eight cells that left the view are reused";
    const auto first = list.VisibleCells().begin()->second->GetComponent<RectTransform>()->ScreenCorners();
    EXPECT_NEAR(first[3].y, ui.ScreenPoint({0, 500}).y, 0.01f)
        << "the jumped-to cell's top is the viewport's top";

    // Positions clamp to between 0 and the content size less the viewport: 10200 - 1000 = 9200.
    list.SetScrollPosition(1e9f);
    EXPECT_EQ(list.ScrollPosition(), list.MaxScrollPosition());
    EXPECT_EQ(list.VisibleCells().rbegin()->first, 99);
    list.SetScrollPosition(-5);
    EXPECT_EQ(list.ScrollPosition(), 0.0f);

    // The finger moves up by 200 units: the list scrolls down by as much.
    input.QueuePointerDown(ui.ScreenPoint({0, 0}));
    ui.harness.Step();
    input.QueuePointerMove(ui.ScreenPoint({0, 200}));
    input.QueuePointerUp(ui.ScreenPoint({0, 200}));
    ui.harness.Step();
    EXPECT_NEAR(list.ScrollPosition(), 200.0f, 0.01f);

    // Cells outside the mask neither draw nor take the pointer.
    GameObject* hit = RaycastUi(ui.harness.GetRuntime(), ui.ScreenPoint({0, 450}));
    // With 200 units scrolled away, cell 0 reaches from the viewport's top at y 500 down to 400,
    // so y 450 is on it.
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Name(), "cell 0");
    GameObject* outside = RaycastUi(ui.harness.GetRuntime(), ui.ScreenPoint({0, -700}));
    EXPECT_EQ(outside, nullptr);

    cells.count = 3;
    // The new count reaches the list through the reload. Three cells make 500 units, less than the
    // viewport, so no scroll range is left.
    list.ReloadData();
    EXPECT_EQ(list.ScrollPosition(), 0.0f);
    EXPECT_EQ(list.VisibleCells().size(), 3u);
}

} // namespace
} // namespace Torvane::Platform
