/*
 * Checks the measurements behind the UI: where rects land on screen, how nested canvas groups
 * combine and how labels size their text. The tests use no pointer input and never step the
 * harness; values are read after the setters, with ForceLayout where a label is to be laid out
 * first. UiTestScene sets the static Screen size and resets it on destruction, so each test, and
 * each window size, gets a scene of its own.
 */
#include "UiTestScene.h"

#include "platform/core/Log.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace Torvane::Platform {
namespace {

using Testing::UiTestScene;

TEST(UiModelTest, DesignResolutionMapsToTheWindowAtEverySize) {
    struct Case {
        int width, height;
    };
    // The third size has another aspect ratio: 2400 / 2688 is 0.893 but 1080 / 1242 is 0.870, so
    // it shows that the scale follows the height.
    for (const Case c : {Case{1242, 2688}, Case{414, 896}, Case{1080, 2400}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        UiTestScene ui(c.width, c.height);
        Canvas& canvas = ui.AddCanvas("canvas", 0);
        // A bar along the top edge, full width, 200 units high.
        GameObject& bar = ui.AddNode("bar", canvas.GetGameObject(), {0, 0}, {0, 200});
        RectTransform& rt = *bar.GetComponent<RectTransform>();
        // Anchors on both top corners make the width the parent's plus a size delta of 0. The
        // pivot on the top edge then hangs the bar's 200 units below it.
        rt.SetAnchors({0, 1}, {1, 1});
        rt.SetPivot({0.5f, 1});
        const float scale = static_cast<float>(c.height) / 2688.0f;
        const auto corners = rt.ScreenCorners();
        // Corner 3 is the top left and corner 1 the bottom right, in pixels with y growing
        // downwards.
        EXPECT_NEAR(corners[3].x, 0, 1e-2f);
        EXPECT_NEAR(corners[3].y, 0, 1e-2f);
        EXPECT_NEAR(corners[1].x, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(corners[1].y, 200 * scale, 1e-2f);
        EXPECT_NEAR(canvas.ScaleFactor(), scale, 1e-5f);
    }
}

TEST(UiModelTest, NodeMovesOntoAnotherNodesScreenPosition) {
    UiTestScene ui;
    Canvas& canvas = ui.AddCanvas("canvas", 0);
    GameObject& header = ui.AddNode("header", canvas.GetGameObject(), {0, 1000}, {600, 200});
    GameObject& target = ui.AddNode("hints", header, {250, 0}, {50, 50});
    GameObject& mirrored = ui.AddNode("mirrored", canvas.GetGameObject(), {0, -500}, {400, 400});
    mirrored.GetTransform().SetLocalEulerAngles({0, 180, 0});
    GameObject& icon = ui.AddNode("icon", mirrored, {100, 0}, {20, 20});
    RectTransform& iconRect = *icon.GetComponent<RectTransform>();
    // The half turn about y puts local x 100 at -100.
    EXPECT_NEAR(iconRect.PivotScreenPosition().x, ui.ScreenPoint({-100, -500}).x, 1e-3f);
    const Vector2 goal = target.GetComponent<RectTransform>()->PivotScreenPosition();
    // The goal is at x 250 from the centre, so the setter has to undo the mirroring: the icon
    // needs local x -250.
    iconRect.SetPivotScreenPosition(goal);
    EXPECT_NEAR(iconRect.PivotScreenPosition().x, goal.x, 1e-3f);
    EXPECT_NEAR(iconRect.PivotScreenPosition().y, goal.y, 1e-3f);
    EXPECT_NEAR(goal.x, ui.ScreenPoint({250, 1000}).x, 1e-3f);
}

TEST(UiModelTest, CanvasGroupsCombineDownTheTree) {
    UiTestScene ui;
    Canvas& canvas = ui.AddCanvas("canvas", 0);
    GameObject& panel = ui.AddNode("panel", canvas.GetGameObject(), {}, {100, 100});
    GameObject& child = ui.AddNode("child", panel, {}, {10, 10});
    auto& outer = panel.AddComponent<CanvasGroup>();
    auto& inner = child.AddComponent<CanvasGroup>();
    outer.SetAlpha(0.5f);
    inner.SetAlpha(0.5f);
    outer.SetInteractable(false);
    // Alphas multiply, and one group that is not interactable is enough, though inner still allows
    // it.
    const GroupState s = EffectiveGroup(child);
    EXPECT_FLOAT_EQ(s.alpha, 0.25f);
    EXPECT_FALSE(s.interactable);
    EXPECT_TRUE(s.blocksRaycasts);
}

TEST(UiModelTest, LabelMeasuresStablyAndAutoSizeFreezes) {
    UiTestScene ui;
    Canvas& canvas = ui.AddCanvas("canvas", 0);
    Label& label = ui.AddNode("title", canvas.GetGameObject(), {}, {600, 100}).AddComponent<Label>();
    label.SetFontSize(60);
    label.SetText("Choose your level");
    label.ForceLayout();
    const Vector2 first = label.RenderedSize();
    EXPECT_GT(first.x, 200.0f);
    EXPECT_EQ(label.RenderedSize(), first);
    EXPECT_EQ(label.LineCount(), 1);

    label.SetText("Choose your level Choose your level");
    // There is no ForceLayout here: the count already reflects the new text. PreferredWidth
    // ignores wrapping, so it can pass the rect's 600.
    EXPECT_EQ(label.LineCount(), 2);
    EXPECT_GT(label.PreferredWidth(), 600.0f);

    label.SetAutoSizeRange(10, 200);
    label.SetAutoSize(true);
    label.ForceLayout();
    const float fitted = label.FontSize();
    EXPECT_LT(fitted, 60.0f);
    label.SetAutoSize(false);
    // Such a short text would fit at a larger size, so an unchanged size shows that the fitted one
    // was kept.
    label.SetText("Go");
    label.ForceLayout();
    EXPECT_EQ(label.FontSize(), fitted);
}

TEST(UiModelTest, BadLabelTextIsReportedOnce) {
    UiTestScene ui;
    Canvas& canvas = ui.AddCanvas("canvas", 0);
    Label& label = ui.AddNode("broken", canvas.GetGameObject(), {}, {600, 100}).AddComponent<Label>();
    // Created before the text is set, so that a warning given there is caught too.
    LogCapture log;
    // The first \xC3 lacks its continuation byte, which breaks UTF-8; the four bytes after the
    // space are well formed but have no glyph. Laying out twice shows that neither warning
    // repeats.
    label.SetText("bad \xC3 \xF3\xB0\x80\x80");
    label.ForceLayout();
    label.ForceLayout();
    EXPECT_EQ(log.Count("[Text] Invalid UTF-8 in label 'broken'", LogLevel::Warning), 1);
    EXPECT_EQ(log.Count("glyph(s) of label 'broken' found in no font", LogLevel::Warning), 1);
}

} // namespace
} // namespace Torvane::Platform
