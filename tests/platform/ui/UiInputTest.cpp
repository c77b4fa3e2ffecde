/*
 * Checks which UI element or world collider a screen point reaches, and which pointer events
 * follow. HitName asks the raycaster directly, while Tap and TapAt queue a press and a release and
 * run one Step so that the input dispatches them. Tap takes design units from the screen centre;
 * TapAt takes pixels, which the camera test needs for world points. Recorder components append to
 * the fixture's journal, so one list shows both who was told and in what order.
 */
#include "UiTestScene.h"

#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/world/BoxCollider2D.h"
#include "platform/world/Camera2D.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Torvane::Platform {
namespace {

using Testing::UiTestScene;

// Entries are the object's name plus the event, such as "piece.down". The recorders of a test
// share one journal by reference, so events sent to different objects keep their order.
struct Recorder : Component, IPointerHandler {
    explicit Recorder(std::vector<std::string>& journal) : m_journal(journal) {}
    void OnPointerDown(const PointerEventData&) override {
        m_journal.push_back(GetGameObject().Name() + ".down");
    }
    void OnPointerUp(const PointerEventData&) override {
        m_journal.push_back(GetGameObject().Name() + ".up");
    }
    void OnPointerClick(const PointerEventData&) override {
        m_journal.push_back(GetGameObject().Name() + ".click");
    }
    std::vector<std::string>& m_journal;
};

class UiInputTest : public ::testing::Test {
protected:
    void Tap(Vector2 fromCentre) { TapAt(ui.ScreenPoint(fromCentre)); }
    void TapAt(Vector2 pixel) {
        // Both events are handled in the same Step, in queue order.
        input.QueuePointerDown(pixel);
        input.QueuePointerUp(pixel);
        ui.harness.Step();
    }
    std::string HitName(Vector2 fromCentre) {
        GameObject* hit = RaycastUi(ui.harness.GetRuntime(), ui.ScreenPoint(fromCentre));
        // A miss gives an empty name, so tests can compare it like a hit.
        return hit ? hit->Name() : "";
    }

    UiTestScene ui;
    PointerInput input{ui.harness.GetRuntime()};
    std::vector<std::string> journal;
};

TEST_F(UiInputTest, TopMostCanvasAndGroupsDecideTheHit) {
    Canvas& screen = ui.AddCanvas("screen", 0);
    Canvas& dialog = ui.AddCanvas("dialog", 10);
    ui.AddImage("board", screen.GetGameObject(), {0, 0}, {1000, 1000}, Color::White());
    ui.AddImage("panel", dialog.GetGameObject(), {0, 0}, {400, 400}, Color::White());
    ui.AddImage("later_sibling", screen.GetGameObject(), {300, 0}, {200, 200}, Color::White());

    // The panel covers x -200 to 200 and later_sibling 200 to 400, both over the board's -500 to
    // 500. At x 300 two images of one canvas overlap and the later one wins; y 900 is above them
    // all.
    EXPECT_EQ(HitName({0, 0}), "panel");
    EXPECT_EQ(HitName({300, 0}), "later_sibling");
    EXPECT_EQ(HitName({-400, 0}), "board");
    EXPECT_EQ(HitName({0, 900}), "");

    // From here each step takes the panel out of the hit test in a different way and undoes it
    // before the next, so that a single switch explains each "board".
    dialog.SetSortOrder(-1);
    EXPECT_EQ(HitName({0, 0}), "board");
    dialog.SetSortOrder(10);
    CanvasGroup& group = dialog.GetGameObject().AddComponent<CanvasGroup>();
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(HitName({0, 0}), "board");
    group.SetBlocksRaycasts(true);
    dialog.SetEnabled(false);
    EXPECT_EQ(HitName({0, 0}), "board");
    dialog.SetEnabled(true);
    dialog.GetGameObject().SetActive(false);
    EXPECT_EQ(HitName({0, 0}), "board");
    dialog.GetGameObject().SetActive(true);
    ui.harness.GetRuntime().FindObjectByName("panel")->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(HitName({0, 0}), "board");
}

TEST_F(UiInputTest, MirroredLayoutMovesTheHitArea) {
    Canvas& canvas = ui.AddCanvas("canvas", 0);
    GameObject& row = ui.AddNode("row", canvas.GetGameObject(), {0, 0}, {800, 200});
    ui.AddImage("left_button", row, {-300, 0}, {100, 100}, Color::White());
    EXPECT_EQ(HitName({-300, 0}), "left_button");
    // Half a turn about y mirrors the row, so the child at -300 shows at 300. The row has no image
    // and leaves nothing to hit at the old place.
    row.GetTransform().SetLocalEulerAngles({0, -180, 0});
    EXPECT_EQ(HitName({-300, 0}), "");
    EXPECT_EQ(HitName({300, 0}), "left_button");
}

TEST_F(UiInputTest, ButtonClicksOnlyWhenInteractableAndReleasedOverIt) {
    Canvas& canvas = ui.AddCanvas("canvas", 0);
    Image& graphic = ui.AddImage("play", canvas.GetGameObject(), {0, 0}, {300, 120}, Color::White());
    Button& button = graphic.GetGameObject().AddComponent<Button>();
    button.SetTargetGraphic(&graphic);
    int clicks = 0;
    auto sub = button.ev_OnClick.Subscribe([&] { ++clicks; });
    ui.harness.Step();

    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    // The press gets a Step of its own so that the Pressed state and its tint can be read before
    // the release.
    input.QueuePointerDown(ui.ScreenPoint({0, 0}));
    ui.harness.Step();
    EXPECT_EQ(button.State(), SelectionState::Pressed);
    EXPECT_EQ(graphic.StateTint(), button.Colors().pressed);
    // The button reaches 60 units up from the centre, so y 500 is well off it.
    input.QueuePointerUp(ui.ScreenPoint({0, 500}));
    ui.harness.Step();
    EXPECT_EQ(clicks, 1) << "released elsewhere";
    EXPECT_EQ(button.State(), SelectionState::Normal);

    button.SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(graphic.StateTint(), button.Colors().disabled);
    // The button itself is switched back on, so the Disabled state below comes from the group on
    // its parent canvas.
    button.SetInteractable(true);
    canvas.GetGameObject().AddComponent<CanvasGroup>().SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.State(), SelectionState::Disabled);
}

TEST_F(UiInputTest, UiCoversTheWorldAndTheNearestColliderWins) {
    GameObject& cameraObject = ui.GetScene().CreateObject("camera");
    cameraObject.AddComponent<Camera2D>().SetOrthographicSize(5.0f);
    const auto addPiece = [&](const std::string& name, Vector3 position) -> GameObject& {
        GameObject& o = ui.GetScene().CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.AddComponent<BoxCollider2D>().SetSize({1, 1});
        o.AddComponent<Recorder>(journal);
        return o;
    };
    addPiece("square", {0, 0, 0});
    // Shares its x and y with square; the lower z makes it the one that takes the tap.
    GameObject& piece = addPiece("piece", {0, 0, -2});
    addPiece("far_square", {3, 0, 0});
    Canvas& canvas = ui.AddCanvas("canvas", 0);
    ui.AddImage("banner", canvas.GetGameObject(), {0, 1000}, {1242, 300}, Color::White());

    const int w = Screen::Width();
    const int h = Screen::Height();
    const Camera2D& camera = *cameraObject.GetComponent<Camera2D>();
    TapAt(camera.WorldToScreenPoint({0, 0}, w, h));
    EXPECT_EQ(journal, (std::vector<std::string>{"piece.down", "piece.up", "piece.click"}));

    journal.clear();
    // The Recorder stays active, but without its collider the piece is no longer hit and square
    // gets the tap.
    piece.GetComponent<BoxCollider2D>()->SetEnabled(false);
    TapAt(camera.WorldToScreenPoint({0, 0}, w, h));
    EXPECT_EQ(journal, (std::vector<std::string>{"square.down", "square.up", "square.click"}));

    journal.clear();
    // Pressed over square and released 3 units away, at far_square's position: square still gets
    // the release, but no click follows.
    input.QueuePointerDown(camera.WorldToScreenPoint({0, 0}, w, h));
    input.QueuePointerUp(camera.WorldToScreenPoint({3, 0}, w, h));
    ui.harness.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"square.down", "square.up"}))
        << "up goes to the pressed object";

    // The banner sits over world point (0, 4.6): the image without handlers still keeps the tap.
    journal.clear();
    addPiece("under_banner", {0, 4.6f, 0});
    Tap({0, 1000});
    EXPECT_TRUE(journal.empty());
}

TEST_F(UiInputTest, BackKeyCountsForOneFrame) {
    EXPECT_FALSE(input.BackKeyDown());
    // The key is reported from the Step that takes it until the next one.
    input.QueueBackKey();
    ui.harness.Step();
    EXPECT_TRUE(input.BackKeyDown());
    // Building the fixture's input was enough to make it the current one.
    EXPECT_EQ(PointerInput::Current(), &input);
    ui.harness.Step();
    EXPECT_FALSE(input.BackKeyDown());
}

} // namespace
} // namespace Torvane::Platform
