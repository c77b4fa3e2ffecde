/*
 * Drives the game's small UI components on a headless scene and checks what they leave behind in
 * colours, positions, enabled flags and events. Tests build objects through a fixture that owns
 * the harness, wire the component's fields by hand, then let frames pass with Step (a frame count,
 * 60 a second) or RunFor (seconds). Several components are wired while their object is inactive,
 * so that activation finds the fields filled. Event callbacks append to fixture members, which
 * lets a test check both order and number. Screen size is global state, so tests that change it
 * reset it afterwards.
 */
#include "game/ui/components/ArabicFlipController.h"
#include "game/ui/components/ButtonSelector.h"
#include "game/ui/components/CenterController.h"
#include "game/ui/components/CheckButton.h"
#include "game/ui/components/MultiTargetButton.h"
#include "game/ui/components/NewContentIndicator.h"
#include "game/ui/components/PanelSizeFilter.h"
#include "game/ui/components/SafeAreaHelper.h"
#include "game/ui/components/SliderToggle.h"
#include "game/ui/components/SpriteGroup.h"
#include "game/ui/components/TextLinesController.h"
#include "game/ui/components/TrayController.h"
#include "game/ui/components/VerticalCenterController.h"

#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/world/BoxCollider2D.h"
#include "platform/world/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Torvane::Platform;
using namespace Torvane::Utility::UI;

namespace {

// Absolute tolerance for values that come out of a tween or a division. It also serves as a
// margin, to prove that a moving value has left its start or has not yet reached its end.
constexpr float NEAR = 1e-3f;

// Sprites told apart by their density.
Sprite Marked(float mark) {
    Sprite sprite;
    sprite.pixelsPerUnit = mark;
    return sprite;
}

// Sends the full sequence of down, up and click, so that press and release handling runs as well
// as the click itself.
void Click(Button& button) {
    const PointerEventData event{};
    button.OnPointerDown(event);
    button.OnPointerUp(event);
    button.OnPointerClick(event);
}

class ControlsTest : public ::testing::Test {
protected:
    GameObject& Create(const std::string& name, GameObject* parent = nullptr) {
        return m_harness.ActiveScene().CreateObject(name, parent);
    }

    HeadlessHarness m_harness;
};

// ---- Radio group ----

class ButtonSelectorTest : public ControlsTest {
protected:
    // Marks of the two selector sprites. Build gives the images a third mark, 9, so an image the
    // selector has not touched differs from both.
    static constexpr float ON = 1.0f;
    static constexpr float OFF = 2.0f;
    const Color TEXT_ON = Color{1.0f, 0.0f, 0.0f, 1.0f};
    const Color TEXT_OFF = Color{0.0f, 0.0f, 1.0f, 1.0f};

    // Wires three buttons under an inactive selector and activates it last. The default is index
    // 1, so that showing it can be told apart from SelectedIndex, which starts at 0. The button,
    // image and label lists are appended to, so a test that calls this twice must clear them in
    // between.
    void Build(bool autoSelect = true, bool resetOnEnable = false) {
        m_root = &Create("selector");
        m_root->SetActive(false);
        m_selector = &m_root->AddComponent<ButtonSelector>();
        for (int i = 0; i < 3; ++i) {
            auto& object = Create("button" + std::to_string(i), m_root);
            auto& image = object.AddComponent<Image>();
            image.SetSprite(Marked(9.0f));
            auto& button = object.AddComponent<Button>();
            button.SetTargetGraphic(&image);
            auto& label = Create("text", &object).AddComponent<Label>();
            m_buttons.push_back(&button);
            m_images.push_back(&image);
            m_labels.push_back(&label);
            // The selector is handed only the buttons; it has to reach each image and label from
            // there.
            m_selector->buttons.push_back(Handle<Button>::From(button));
        }
        m_selector->m_selector_on = Marked(ON);
        m_selector->m_selector_off = Marked(OFF);
        m_selector->m_textColorOn = TEXT_ON;
        m_selector->m_textColorOff = TEXT_OFF;
        m_selector->m_defaultSelected = 1;
        m_selector->m_autoSelectOnStart = autoSelect;
        m_selector->resetSelectionOnEnable = resetOnEnable;
        // Subscribed before activation, so an event raised while the default is applied would be
        // recorded too.
        m_subscription =
            m_selector->OnValueChanged.Subscribe([this](int index) { m_events.push_back(index); });
        m_root->SetActive(true);
        m_harness.Step();
    }
    // The index showing as selected, -1 when none or more than one.
    int Shown() const {
        // The -2 keeps "more than one" apart from "none yet": with buttons 0 and 2 on, shown goes
        // 0, then -2, and is returned as -1. Falling back to -1 instead would let a third lit
        // button pass for the only one.
        int shown = -1;
        for (int i = 0; i < 3; ++i) {
            const bool on = m_images[i]->GetSprite().pixelsPerUnit == ON;
            // Sprite and text colour must agree on each button, so a half-applied look fails here
            // even if the index is right.
            EXPECT_EQ(m_labels[i]->GetColor(), on ? TEXT_ON : TEXT_OFF) << "button " << i;
            if (on) shown = shown == -1 ? i : -2;
        }
        return shown < 0 ? -1 : shown;
    }

    GameObject* m_root = nullptr;
    ButtonSelector* m_selector = nullptr;
    std::vector<Button*> m_buttons;
    std::vector<Image*> m_images;
    std::vector<Label*> m_labels;
    std::vector<int> m_events;
    // Declared last, so it is destroyed before m_events, which its callback writes to, and before
    // the harness in the base class.
    EventSubscription m_subscription;
};

TEST_F(ButtonSelectorTest, StartShowsTheDefaultAndClicksSelectRecordAndReport) {
    Build();
    // The default is applied as a look only: button 1 shows as selected while SelectedIndex stays
    // 0 and no event is raised. Only the clicks below change all three.
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(m_selector->SelectedIndex, 0);
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(m_selector->GetButtons().size(), 3U);

    Click(*m_buttons[2]);
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(m_selector->SelectedIndex, 2);
    Click(*m_buttons[0]);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(m_events, (std::vector<int>{2, 0}));
}

TEST_F(ButtonSelectorTest, SelectingFromCodeOnlyChangesTheLook) {
    Build();
    m_selector->SelectButton(2);
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(m_selector->SelectedIndex, 0);
    EXPECT_TRUE(m_events.empty());
    m_selector->SelectButton(*m_buttons[0]);
    EXPECT_EQ(Shown(), 0);
    // Both indexes lie outside 0 to 2 and are ignored, so the last valid choice stays visible.
    m_selector->SelectButton(7);
    m_selector->SelectButton(-1);
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(ButtonSelectorTest, WithoutAutoSelectNothingShowsUntilChosen) {
    Build(false);
    // Reads the marks directly because Shown would also demand the off text colour, which nothing
    // has applied yet.
    for (const auto* image : m_images) EXPECT_EQ(image->GetSprite().pixelsPerUnit, 9.0f);
}

TEST_F(ButtonSelectorTest, EnablingShowsTheDefaultAgainOnlyWhenAsked) {
    struct Case {
        bool reset;
        int shownAfterEnable;
    };
    for (const Case c : {Case{true, 1}, Case{false, 2}}) {
        // Build appends, and Shown reads entries 0 to 2, so without clearing the second round
        // would look at the destroyed buttons of the first.
        m_buttons.clear();
        m_images.clear();
        m_labels.clear();
        Build(true, c.reset);
        m_selector->SelectButton(2);
        // Button 2 is showing when the object goes off and on again. With the reset flag the
        // default 1 comes back; without it the 2 stays.
        m_root->SetActive(false);
        m_root->SetActive(true);
        EXPECT_EQ(Shown(), c.shownAfterEnable) << "reset " << c.reset;
        m_root->Destroy();
        m_harness.Step();
    }
}

// ---- Switch ----

class SliderToggleTest : public ControlsTest {
protected:
    void SetUp() override {
        auto& root = Create("switch");
        root.SetActive(false);
        m_toggle = &root.AddComponent<SliderToggle>();
        m_button = &root.AddComponent<Button>();
        m_background = &root.AddComponent<Image>();
        m_background->SetSprite(Marked(9.0f));
        auto& handle = Create("handle", &root);
        m_handle = &handle.AddComponent<RectTransform>();
        // 71.2 is the off end of the slide and 198.0 the on end. The y of 5.0 is there to show
        // that sliding leaves it alone.
        m_handle->SetAnchoredPosition({71.2f, 5.0f});
        m_toggle->m_button = Handle<Button>::From(*m_button);
        m_toggle->m_handle = Handle<RectTransform>::From(*m_handle);
        m_toggle->m_background = Handle<Image>::From(*m_background);
        m_toggle->m_spriteBackgroundOn = Marked(1.0f);
        m_toggle->m_spriteBackgroundOff = Marked(2.0f);
        m_subscription =
            m_toggle->OnValueChanged.Subscribe([this](bool value) { m_events.push_back(value); });
        root.SetActive(true);
        m_harness.Step();
    }
    float HandleX() const { return m_handle->AnchoredPosition().x; }
    float Background() const { return m_background->GetSprite().pixelsPerUnit; }

    SliderToggle* m_toggle = nullptr;
    Button* m_button = nullptr;
    Image* m_background = nullptr;
    RectTransform* m_handle = nullptr;
    std::vector<bool> m_events;
    EventSubscription m_subscription;
};

TEST_F(SliderToggleTest, AClickSlidesTheHandleAndReportsOnce) {
    Click(*m_button);
    EXPECT_TRUE(m_toggle->IsOn());
    // The event and the background change within the click; only the handle waits for frames.
    EXPECT_EQ(m_events, (std::vector<bool>{true}));
    EXPECT_EQ(Background(), 1.0f);
    m_harness.Step(3); // halfway through the 0.1 s slide at 60 frames a second
    EXPECT_GT(HandleX(), 71.2f + NEAR);
    EXPECT_LT(HandleX(), 198.0f - NEAR);
    // 0.05 s have already run, so 0.1 s more goes past the end of the slide, and the handle must
    // rest at 198.0 without overshooting.
    m_harness.RunFor(0.1);
    EXPECT_NEAR(HandleX(), 198.0f, NEAR);
    EXPECT_NEAR(m_handle->AnchoredPosition().y, 5.0f, NEAR);

    Click(*m_button);
    m_harness.RunFor(0.15);
    EXPECT_FALSE(m_toggle->IsOn());
    EXPECT_NEAR(HandleX(), 71.2f, NEAR);
    EXPECT_EQ(Background(), 2.0f);
    EXPECT_EQ(m_events, (std::vector<bool>{true, false}));
}

TEST_F(SliderToggleTest, SetValueMovesAtOnceAndReportsOnlyWhenForced) {
    // With the second argument false the handle arrives within the call, so no frame is stepped
    // here. The third argument decides whether the change is reported.
    m_toggle->SetValue(true, false, false);
    EXPECT_NEAR(HandleX(), 198.0f, NEAR);
    EXPECT_EQ(Background(), 1.0f);
    EXPECT_TRUE(m_events.empty());
    m_toggle->SetValue(false, false, true);
    EXPECT_NEAR(HandleX(), 71.2f, NEAR);
    EXPECT_EQ(m_events, (std::vector<bool>{false}));
}

TEST_F(SliderToggleTest, SettingTheCurrentValueChangesNothing) {
    m_toggle->SetValue(true, false, false);
    // Sprite and position are set to values the toggle does not use, so that any write by the
    // following calls would show. Both calls repeat the current value true and must do nothing,
    // even though they ask for a report.
    m_background->SetSprite(Marked(9.0f));
    m_handle->SetAnchoredPosition({50.0f, 5.0f});
    m_toggle->SetValue(true, false, true);
    m_toggle->SetValue(true, true, true);
    // Ten frames are about 0.17 s, longer than the 0.1 s slide, so a slide started by mistake
    // would have moved the handle off 50.0.
    m_harness.Step(10);
    EXPECT_EQ(Background(), 9.0f);
    EXPECT_NEAR(HandleX(), 50.0f, NEAR);
    EXPECT_TRUE(m_events.empty());
}

// ---- Check button ----

TEST_F(ControlsTest, ACheckButtonSwapsTheButtonForTheCheckMark) {
    auto& root = Create("check");
    auto& check = root.AddComponent<CheckButton>();
    auto& buttonObject = Create("button", &root);
    check.m_button = Handle<Button>::From(buttonObject.AddComponent<Button>());
    auto& iconObject = Create("icon", &root);
    auto& icon = iconObject.AddComponent<Image>();
    // The icon starts off twice, as an object and as a component, and checking has to switch on
    // both for it to be seen.
    iconObject.SetActive(false);
    icon.SetEnabled(false);
    auto& label = Create("label", &buttonObject).AddComponent<Label>();
    check.m_text = Handle<Label>::From(label);
    check.m_checkIcon = Handle<Image>::From(icon);
    m_harness.Step();
    EXPECT_EQ(check.tmp_text(), &label);

    struct Case {
        bool value;
        bool checked;
    };
    // The second true repeats the current state and must leave the result as it is; the false then
    // swaps the two objects back.
    for (const Case c : {Case{true, true}, Case{true, true}, Case{false, false}}) {
        check.SetCheckedState(c.value);
        EXPECT_EQ(check.IsChecked(), c.checked);
        EXPECT_EQ(buttonObject.ActiveSelf(), !c.checked);
        EXPECT_EQ(iconObject.ActiveSelf(), c.checked);
        EXPECT_EQ(icon.Enabled(), c.checked);
    }
    // Unchanged: whatever else moved the objects is left alone.
    buttonObject.SetActive(true);
    check.SetCheckedState(false);
    EXPECT_TRUE(buttonObject.ActiveSelf());
}

// ---- Multi-target button ----

TEST_F(ControlsTest, AMultiTargetButtonTintsItsImagesAndDimsItsTextsWhileDisabled) {
    auto& root = Create("button");
    root.SetActive(false);
    auto& button = root.AddComponent<MultiTargetButton>();
    auto& own = root.AddComponent<Image>();
    button.SetTargetGraphic(&own);
    ColorBlock colors;
    colors.disabled = Color{0.2f, 0.4f, 0.6f, 0.8f};
    colors.fadeDuration = 0.2f;
    button.SetColors(colors);
    auto& image = Create("image", &root).AddComponent<Image>();
    auto& label = Create("label", &root).AddComponent<Label>();
    // The empty handle stands for an unfilled list entry, which the button has to skip.
    button.targetImageList = {Handle<Image>::From(image), Handle<Image>()};
    button.targetTextList = {Handle<Label>::From(label)};
    root.SetActive(true);
    m_harness.Step();

    m_harness.GetRuntime().GetTime().SetTimeScale(0.0f); // the fades run on unscaled time
    button.SetInteractable(false);
    // Seven frames are about 0.117 s, so red must lie strictly between the 1.0 it starts from and
    // the disabled 0.2.
    m_harness.Step(7); // about halfway through 0.2 s
    EXPECT_GT(image.StateTint().r, 0.2f + NEAR);
    EXPECT_LT(image.StateTint().r, 1.0f - NEAR);
    EXPECT_LT(label.Alpha(), 1.0f - NEAR);
    m_harness.RunFor(0.2);
    EXPECT_NEAR(image.StateTint().r, 0.2f, NEAR);
    EXPECT_NEAR(image.StateTint().a, 0.8f, NEAR);
    // Texts do not take the disabled colour: their alpha goes to 0.5, while the image takes the
    // 0.8 of the colour block.
    EXPECT_NEAR(label.Alpha(), 0.5f, NEAR);
    EXPECT_EQ(own.StateTint(), Color::White()); // its own tinting does not run

    button.SetInteractable(true);
    m_harness.RunFor(0.25);
    EXPECT_NEAR(image.StateTint().r, 1.0f, NEAR);
    EXPECT_NEAR(label.Alpha(), 1.0f, NEAR);
}

// ---- Tray ----

class TrayControllerTest : public ControlsTest {
protected:
    void SetUp() override {
        auto& target = Create("open");
        target.GetTransform().SetPosition({0.0f, 300.0f, 0.0f});
        m_object = &Create("tray");
        m_object->GetTransform().SetPosition({0.0f, -100.0f, 0.0f});
        m_tray = &m_object->AddComponent<TrayController>();
        // The target only supplies the open position, y = 300; the tray itself is what moves.
        m_tray->m_target = target.GetHandle();
        // Linear easing makes the position halfway through the slide predictable.
        m_tray->m_ease = Ease::Linear;
        m_changed = m_tray->OnValueChanged.Subscribe([this](bool open) { m_events.push_back(open); });
        m_updated = m_tray->OnAnimationUpdate.Subscribe([this] { ++m_updates; });
        // This frame lets the tray record its Origin, y = -100, which is where closing takes it
        // back to.
        m_harness.Step();
    }
    float Y() const { return m_object->GetTransform().Position().y; }

    GameObject* m_object = nullptr;
    TrayController* m_tray = nullptr;
    std::vector<bool> m_events;
    int m_updates = 0;
    EventSubscription m_changed;
    EventSubscription m_updated;
};

TEST_F(TrayControllerTest, ToggleReportsOpenAtOnceAndSlidesOverItsDuration) {
    EXPECT_NEAR(m_tray->Origin.y, -100.0f, NEAR);
    // With true the state and the event change at once and the movement follows over the next
    // frames; with false, as further down, the tray lands within the call.
    m_tray->ToggleTray(true);
    EXPECT_TRUE(m_tray->IsOpen);
    EXPECT_EQ(m_events, (std::vector<bool>{true}));
    EXPECT_NEAR(Y(), -100.0f, NEAR);
    m_harness.Step(18); // 0.3 of 0.6 s
    // Half of the way from -100 to 300 is 100. One frame covers 400 / 36, about 11.1, so the
    // tolerance of 10 admits less than a frame of drift.
    EXPECT_NEAR(Y(), 100.0f, 10.0f);
    EXPECT_GT(m_updates, 10);
    m_harness.RunFor(0.4);
    EXPECT_NEAR(Y(), 300.0f, NEAR);

    m_tray->ToggleTray(false);
    EXPECT_FALSE(m_tray->IsOpen);
    EXPECT_NEAR(Y(), -100.0f, NEAR);
    EXPECT_EQ(m_events, (std::vector<bool>{true, false}));
}

TEST_F(TrayControllerTest, OpeningAnOpenTrayOrClosingAClosedOneRaisesNothing) {
    // The tray starts closed, so this changes nothing. The unanimated opening that follows gives
    // the single event, and the animated one after it finds the tray open already, which is why no
    // animation update is counted.
    m_tray->CloseTray(true);
    EXPECT_TRUE(m_events.empty());
    m_tray->OpenTray(false);
    EXPECT_NEAR(Y(), 300.0f, NEAR);
    m_tray->OpenTray(true);
    m_harness.Step(5);
    EXPECT_EQ(m_events, (std::vector<bool>{true}));
    EXPECT_EQ(m_updates, 0);
}

TEST_F(TrayControllerTest, ClosingMidSlideHeadsBackToTheOrigin) {
    m_tray->OpenTray(true);
    m_harness.Step(10);
    m_tray->CloseTray(true);
    // Longer than the full 0.6 s slide, so an opening slide that had kept running would have had
    // time to carry the tray up to 300.
    m_harness.RunFor(0.7);
    EXPECT_NEAR(Y(), -100.0f, NEAR);
    EXPECT_FALSE(m_tray->IsOpen);
}

// ---- New-content badge ----

TEST(NewContentVersionTest, DottedVersionsCompareNumberByNumber) {
    struct Case {
        const char* configured;
        const char* visited;
        bool newer;
    };
    for (const Case c :
         {Case{"1.2.0", "1.10.0", false}, Case{"1.10.0", "1.2.0", true}, Case{"1.2.1", "1.2.0", true},
          Case{"1.2.0", "1.2.0", false}, Case{"1.2", "1.2.0", false}, Case{"1.2.0.1", "1.2", true},
          Case{"2.0.0", "", true}, Case{"", "0.5.0", false}, Case{"0.5.x", "0.5.0", false},
          Case{"0.6.0", "0.5.x", true}}) {
        EXPECT_EQ(IsNewerVersion(c.configured, c.visited), c.newer) << c.configured << " vs " << c.visited;
    }
}

TEST_F(ControlsTest, ABadgeWithoutContentLeavesItsObjectAlone) {
    auto& root = Create("badge");
    auto& badge = Create("dot", &root);
    auto& indicator = root.AddComponent<NewContentIndicator>();
    // Only the container is set, so the indicator has nothing to decide from, and Refresh must not
    // hide the dot.
    indicator.m_indicatorContainer = badge.GetHandle();
    m_harness.Step();
    indicator.Refresh();
    EXPECT_TRUE(badge.ActiveSelf());
}

// ---- Sprite group ----

class SpriteGroupTest : public ControlsTest {
protected:
    // Gives each member one role: a plain sprite with a collider, one under an inactive branch,
    // one tagged to be skipped when hiding, and one whose parent is listed to be skipped when
    // showing. Nothing is gathered yet after the single step at the end.
    void SetUp() override {
        m_root = &Create("board");
        m_group = &m_root->AddComponent<SpriteGroup>();
        m_sprite = &AddSprite("square", m_root);
        m_collider = &m_sprite->GetGameObject().AddComponent<BoxCollider2D>();
        auto& hiddenBranch = Create("hidden", m_root);
        hiddenBranch.SetActive(false);
        m_inactive = &AddSprite("inactive", &hiddenBranch);
        m_keptOnHide = &AddSprite("kept", m_root);
        m_keptOnHide->GetGameObject().SetTag(std::string(SpriteGroup::IGNORE_HIDE_TAG));
        m_keptParent = &Create("labels", m_root);
        m_keptChild = &AddSprite("inlist", m_keptParent);
        // The list names the parent, not the sprite, so the group has to apply it to children as
        // well.
        m_group->m_ignoreOnShow = {m_keptParent->GetHandle()};
        m_label = &Create("text", m_root).AddComponent<Label>();
        m_harness.Step();
    }
    SpriteRenderer& AddSprite(const std::string& name, GameObject* parent) {
        auto& sprite = Create(name, parent).AddComponent<SpriteRenderer>();
        // Sprites start transparent and disabled, so a later enabled flag or alpha above zero must
        // come from the group.
        sprite.SetColor(Color{1.0f, 1.0f, 1.0f, 0.0f});
        sprite.SetEnabled(false);
        return sprite;
    }
    // Waits until the group has collected its members by itself. Tests that call AnimateAlpha or
    // SetAlpha directly do not need it, as those calls gather first.
    void Gather() {
        m_harness.Step(4);
        ASSERT_TRUE(m_group->SpritesUpdated);
    }

    GameObject* m_root = nullptr;
    SpriteGroup* m_group = nullptr;
    SpriteRenderer* m_sprite = nullptr;
    BoxCollider2D* m_collider = nullptr;
    SpriteRenderer* m_inactive = nullptr;
    SpriteRenderer* m_keptOnHide = nullptr;
    GameObject* m_keptParent = nullptr;
    SpriteRenderer* m_keptChild = nullptr;
    Label* m_label = nullptr;
};

TEST_F(SpriteGroupTest, MembersAreGatheredAFewFramesAfterStartInactiveOnesIncluded) {
    EXPECT_FALSE(m_group->SpritesUpdated);
    Gather();
    // All four sprites are counted, the tagged and the listed ones included: the exclusions apply
    // when showing or hiding, not when gathering.
    EXPECT_EQ(m_group->sprites.size(), 4U);
    EXPECT_EQ(m_group->texts.size(), 1U);
    EXPECT_EQ(m_group->collidersdb.at(m_sprite->GetGameObject().InstanceId()).size(), 1U);
}

TEST_F(SpriteGroupTest, ShowingFadesSpritesInAndSetsTextsAtOnce) {
    m_collider->SetEnabled(false);
    m_label->SetEnabled(false);
    m_label->SetAlpha(0.0f);
    m_group->AnimateAlpha(1.0f, 0.5f); // gathers first
    EXPECT_TRUE(m_group->SpritesUpdated);
    EXPECT_FLOAT_EQ(m_group->currentAlpha, 1.0f);
    EXPECT_TRUE(m_sprite->Enabled());
    EXPECT_TRUE(m_inactive->Enabled());
    EXPECT_TRUE(m_collider->Enabled());
    EXPECT_TRUE(m_label->Enabled());
    EXPECT_FLOAT_EQ(m_label->Alpha(), 1.0f);
    // Six frames are 0.1 s, a fifth of the fade. Out-quart gives 1 - 0.8^4 = 0.59 there, where a
    // linear fade would only be at 0.2, so the 0.5 bound tells the two apart.
    m_harness.Step(6);
    EXPECT_GT(m_sprite->GetColor().a, 0.5f); // out-quart: most of the way in a fifth of the time
    EXPECT_LT(m_sprite->GetColor().a, 1.0f);
    m_harness.RunFor(0.5);
    EXPECT_NEAR(m_sprite->GetColor().a, 1.0f, NEAR);
    // A member whose parent is listed for showing is left alone.
    EXPECT_FALSE(m_keptChild->Enabled());
    EXPECT_FLOAT_EQ(m_keptChild->GetColor().a, 0.0f);

    // The group already stands at 1.0, so asking for 1.0 again is no change. An alpha set by hand
    // shows this: a new fade would have overwritten the 0.3.
    m_sprite->SetColor(Color{1.0f, 1.0f, 1.0f, 0.3f});
    m_group->AnimateAlpha(1.0f, 0.5f);
    m_harness.RunFor(0.6);
    EXPECT_FLOAT_EQ(m_sprite->GetColor().a, 0.3f); // the second call animated nothing
}

TEST_F(SpriteGroupTest, HidingDropsCollidersAtOnceAndRenderersAndTextsAtTheEnd) {
    // The group must be shown first, because hiding one whose currentAlpha is still 0 does
    // nothing.
    m_group->AnimateAlpha(1.0f, 0.1f);
    m_harness.RunFor(0.2);
    m_group->AnimateAlpha(0.0f, 0.5f);
    EXPECT_FALSE(m_collider->Enabled());
    EXPECT_FLOAT_EQ(m_label->Alpha(), 0.0f);
    // 0.1 s into the 0.5 s fade the renderers must still be on, or the fade could not be seen. The
    // label also stays enabled until the end, although its alpha is already 0.
    m_harness.Step(6);
    EXPECT_TRUE(m_sprite->Enabled());
    EXPECT_TRUE(m_label->Enabled());
    m_harness.RunFor(0.5);
    EXPECT_FALSE(m_sprite->Enabled());
    EXPECT_FALSE(m_label->Enabled());
    EXPECT_NEAR(m_sprite->GetColor().a, 0.0f, NEAR);
    // The tagged sprite stays as it was shown.
    EXPECT_TRUE(m_keptOnHide->Enabled());
    EXPECT_NEAR(m_keptOnHide->GetColor().a, 1.0f, NEAR);
}

TEST_F(SpriteGroupTest, HidingAGroupNeverShownDoesNothing) {
    // Gathering first makes sure the members are known, so that the call is ignored because
    // currentAlpha is already 0 and not for want of members.
    Gather();
    m_sprite->SetEnabled(true);
    m_sprite->SetColor(Color::White());
    m_group->AnimateAlpha(0.0f, 0.2f);
    m_harness.RunFor(0.3);
    EXPECT_TRUE(m_sprite->Enabled());
    EXPECT_FLOAT_EQ(m_sprite->GetColor().a, 1.0f);
    EXPECT_TRUE(m_collider->Enabled());
}

TEST_F(SpriteGroupTest, ShowingDuringAHideKeepsTheGroupShown) {
    m_group->AnimateAlpha(1.0f, 0.1f);
    m_harness.RunFor(0.2);
    m_group->AnimateAlpha(0.0f, 0.5f);
    m_harness.Step(3);
    m_group->AnimateAlpha(1.0f, 0.2f);
    // Runs well past the moment the interrupted 0.5 s hide would have ended. Had its final step
    // survived, it would have disabled the sprite and the label.
    m_harness.RunFor(0.8);
    EXPECT_TRUE(m_sprite->Enabled());
    EXPECT_TRUE(m_label->Enabled());
    EXPECT_NEAR(m_sprite->GetColor().a, 1.0f, NEAR);
}

TEST_F(SpriteGroupTest, SetAlphaAppliesAtOnceWithoutChangingTheAnimatedAlpha) {
    m_group->SetAlpha(1.0f);
    EXPECT_TRUE(m_sprite->Enabled());
    EXPECT_FLOAT_EQ(m_sprite->GetColor().a, 1.0f);
    EXPECT_TRUE(m_label->Enabled());
    EXPECT_FALSE(m_keptChild->Enabled());
    // currentAlpha follows AnimateAlpha only, so it stays 0 even though the sprites are now fully
    // visible.
    EXPECT_FLOAT_EQ(m_group->currentAlpha, 0.0f);
    m_group->SetAlpha(0.0f);
    EXPECT_FALSE(m_sprite->Enabled());
    EXPECT_FALSE(m_collider->Enabled());
    EXPECT_FALSE(m_label->Enabled());
    // The tag protects the sprite from SetAlpha as well: it was enabled by the 1.0 above and stays
    // so.
    EXPECT_TRUE(m_keptOnHide->Enabled());
}

TEST_F(ControlsTest, AGroupWithoutSpritesIgnoresAlphaChanges) {
    auto& root = Create("empty");
    auto& group = root.AddComponent<SpriteGroup>();
    auto& label = Create("text", &root).AddComponent<Label>();
    m_harness.Step();
    // The label alone does not make the group usable: without a sprite, currentAlpha does not move
    // to 1.0 and the label is not disabled by the 0.0.
    group.AnimateAlpha(1.0f, 0.2f);
    group.SetAlpha(0.0f);
    EXPECT_FLOAT_EQ(group.currentAlpha, 0.0f);
    EXPECT_TRUE(label.Enabled());
}

// ---- Safe area ----

class SafeAreaTest : public ControlsTest {
protected:
    // The size applies to the whole process, so TearDown has to undo it for the tests that follow.
    void SetUp() override { Screen::SetSize(1000, 2000); }
    void TearDown() override { Screen::Reset(); }
    // Activation alone fits the panel, with no frame stepped, so the screen and its safe area must
    // be set before this call.
    SafeAreaHelper& Make(bool conformY = true) {
        auto& object = Create("panel");
        object.SetActive(false);
        m_panel = &object.AddComponent<RectTransform>();
        auto& helper = object.AddComponent<SafeAreaHelper>();
        helper.ConformY = conformY;
        helper.Logging = true;
        object.SetActive(true);
        return helper;
    }
    void ExpectAnchors(Vector2 min, Vector2 max) const {
        EXPECT_NEAR(m_panel->AnchorMin().x, min.x, NEAR);
        EXPECT_NEAR(m_panel->AnchorMin().y, min.y, NEAR);
        EXPECT_NEAR(m_panel->AnchorMax().x, max.x, NEAR);
        EXPECT_NEAR(m_panel->AnchorMax().y, max.y, NEAR);
    }

    RectTransform* m_panel = nullptr;
};

TEST_F(SafeAreaTest, TheWholeScreenGivesFullAnchorsAndANotchShrinksThePanel) {
    // Must exist before Make, since the first message is logged during activation.
    LogCapture log;
    auto& helper = Make();
    ExpectAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    EXPECT_EQ(
        log.Count("New safe area applied to panel: x=0, y=0, w=1000, h=2000 on full extents w=1000, h=2000"),
        1);

    // The anchors are the area as a share of the screen: 100 / 2000 = 0.05 at the bottom and (100
    // + 1800) / 2000 = 0.95 at the top.
    Screen::SetSafeArea(Rect{0.0f, 100.0f, 1000.0f, 1800.0f});
    helper.Refresh();
    ExpectAnchors({0.0f, 0.05f}, {1.0f, 0.95f});
    EXPECT_FLOAT_EQ(helper.LastSafeArea.y, 100.0f);
    EXPECT_EQ(helper.LastOrientation, ScreenOrientation::Portrait);

    // Nothing changed: nothing set, nothing logged.
    log.Clear();
    // Anchors the helper would not choose, so that any rewrite by the next Refresh would show.
    m_panel->SetAnchors({0.2f, 0.2f}, {0.3f, 0.3f});
    helper.Refresh();
    EXPECT_EQ(log.Count("New safe area"), 0);
    ExpectAnchors({0.2f, 0.2f}, {0.3f, 0.3f});

    // A new screen size fits again even with the same area.
    Screen::SetSize(1000, 1900);
    helper.Refresh();
    EXPECT_EQ(log.Count("New safe area"), 1);
}

TEST_F(SafeAreaTest, WithoutVerticalConformingThePanelKeepsTheFullHeight) {
    // Horizontally 50 / 1000 = 0.05 and 950 / 1000 = 0.95 still apply. The vertical limits of this
    // area are dropped in favour of 0 and 1.
    Screen::SetSafeArea(Rect{50.0f, 100.0f, 900.0f, 1800.0f});
    Make(false);
    ExpectAnchors({0.05f, 0.0f}, {0.95f, 1.0f});
}

TEST_F(SafeAreaTest, AnAreaOffTheScreenSetsNoAnchors) {
    Screen::SetSafeArea(Rect{-10.0f, 0.0f, 1000.0f, 2000.0f});
    auto& helper = Make();
    // The area is remembered although it was not applied: its left edge would give an anchor of
    // -0.01, so the panel keeps its initial 0.5 anchors.
    EXPECT_FLOAT_EQ(helper.LastSafeArea.x, -10.0f);
    ExpectAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
}

// ---- Arabic mirroring ----

TEST_F(ControlsTest, AForcedFlipMirrorsTheLayoutAndAnOrdinaryRefreshRestoresIt) {
    auto& object = Create("layout");
    object.AddComponent<RectTransform>();
    auto& flip = object.AddComponent<ArabicFlipController>();
    auto& kept = Create("flag", &object).AddComponent<RectTransform>();
    flip.m_objectsToKeep = {Handle<RectTransform>::From(kept), Handle<RectTransform>()};
    m_harness.Step();
    EXPECT_FALSE(flip.IsFlipped); // not Arabic

    // The argument forces the flip whatever the language; without it the language decides, and
    // here that restores the layout.
    flip.Refresh(true);
    EXPECT_TRUE(flip.IsFlipped);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalEulerAngles().y, -180.0f);
    // The kept child is turned by a half turn of its own, which cancels the one inherited from the
    // layout, so it still faces the right way round.
    EXPECT_FLOAT_EQ(kept.GetTransform().LocalEulerAngles().y, -180.0f);
    flip.Refresh(false);
    EXPECT_FALSE(flip.IsFlipped);
    EXPECT_FLOAT_EQ(object.GetTransform().LocalEulerAngles().y, 0.0f);
    EXPECT_FLOAT_EQ(kept.GetTransform().LocalEulerAngles().y, 0.0f);
}

// ---- Aspect filter ----

TEST_F(ControlsTest, APanelShrinksOnlyOnScreensNarrowerThanTheDesign) {
    struct Case {
        int width;
        int height;
        float scale;
        float filtered;
        bool applicable;
    };
    const float base = 1242.0f / 2688.0f;
    // Width over height is divided by the design's 0.462. 1080 x 2400 is 0.45 and gives about
    // 0.974, so the panel shrinks. 1536 x 2048 is 0.75 and gives about 1.62, which the filter caps
    // at 1.0.
    for (const Case c : {Case{1080, 2400, 0.45f / base, 0.45f / base, true},
                         Case{1242, 2688, 1.0f, 1.0f, false}, Case{1536, 2048, 0.75f / base, 1.0f, false}}) {
        Screen::SetSize(c.width, c.height);
        auto& object = Create("panel");
        auto& filter = object.AddComponent<PanelSizeFilter>();
        m_harness.Step();
        EXPECT_NEAR(filter.ScaleRatio(), c.scale, NEAR) << c.width;
        EXPECT_NEAR(filter.FilteredScaleRatio(), c.filtered, NEAR) << c.width;
        EXPECT_EQ(filter.IsFilterApplicable(), c.applicable) << c.width;
        EXPECT_NEAR(object.GetTransform().LocalScale().z, c.applicable ? c.scale : 1.0f, NEAR) << c.width;
    }
    EXPECT_NEAR(0.45f / base, 0.974f, NEAR);
    Screen::Reset();
}

// ---- Centred row ----

TEST_F(ControlsTest, ARowStaysCentredOnItsPivot) {
    auto& parent = Create("row");
    // The row sits away from zero so that local and world positions differ; the x values checked
    // below are local to it.
    parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    auto& pivot = Create("pivot", &parent);
    pivot.GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    auto& row = parent.AddComponent<CenterController>();
    row.m_parent = parent.GetHandle();
    row.m_pivot = pivot.GetHandle();
    std::vector<GameObject*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(&Create("item" + std::to_string(i)));
        row.AddItem(*items.back());
    }
    const auto x = [&](int i) {
        return items[static_cast<std::size_t>(i)]->GetTransform().LocalPosition().x;
    };
    EXPECT_EQ(items[0]->Parent(), &parent);
    // Items stand 0.5 apart around the pivot's x of 1.0. Three give 0.5, 1.0 and 1.5, two give
    // 0.75 and 1.25, and a single one sits on the pivot.
    EXPECT_NEAR(x(0), 0.5f, NEAR);
    EXPECT_NEAR(x(1), 1.0f, NEAR);
    EXPECT_NEAR(x(2), 1.5f, NEAR);
    EXPECT_NEAR(items[2]->GetTransform().LocalPosition().y, 2.0f, NEAR);

    row.RemoveLast();
    EXPECT_FALSE(items[2]->ActiveSelf());
    EXPECT_NEAR(x(0), 0.75f, NEAR);
    EXPECT_NEAR(x(1), 1.25f, NEAR);
    row.RemoveLast();
    EXPECT_NEAR(x(0), 1.0f, NEAR);
    row.RemoveLast();
    // The fourth removal finds the row empty and must be harmless.
    row.RemoveLast();
    EXPECT_TRUE(row.items.empty());

    // RemoveLast switched this item off, so it is turned on again to show that ClearList, unlike
    // RemoveLast, only forgets its items and leaves them active and in place.
    items[1]->SetActive(true);
    row.AddItem(*items[1]);
    row.ClearList();
    EXPECT_TRUE(row.items.empty());
    EXPECT_TRUE(items[1]->ActiveSelf());
    EXPECT_NEAR(x(1), 1.0f, NEAR);
}

// ---- Vertical centre ----

TEST_F(ControlsTest, AnObjectSitsMidwayBetweenTwoPointsAndChecksAgainLater) {
    auto& top = Create("top");
    top.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
    auto& bottom = Create("bottom");
    bottom.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    auto& object = Create("title");
    object.SetActive(false);
    object.GetTransform().SetPosition({3.0f, 0.0f, 1.0f});
    auto& center = object.AddComponent<VerticalCenterController>();
    center.point_top = top.GetHandle();
    center.point_bottom = bottom.GetHandle();
    object.SetActive(true);
    // Placed during activation, before any frame: (10 + 2) / 2 = 6. Only y is taken from the
    // points; x and z stay the object's own.
    EXPECT_NEAR(object.GetTransform().Position().y, 6.0f, NEAR);
    EXPECT_NEAR(object.GetTransform().Position().x, 3.0f, NEAR);
    EXPECT_NEAR(object.GetTransform().Position().z, 1.0f, NEAR);
    top.GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
    // The new midpoint (20 + 2) / 2 = 11 is picked up by a repeated check while time runs, without
    // any call from here.
    m_harness.RunFor(0.12);
    EXPECT_NEAR(object.GetTransform().Position().y, 11.0f, NEAR);
}

// ---- Dash line ----

TEST_F(ControlsTest, ATextBecomesTwoDashesPerCountedCharacter) {
    auto& source = Create("source").AddComponent<Label>();
    auto& object = Create("dashes");
    auto& own = object.AddComponent<Label>();
    auto& lines = object.AddComponent<TextLinesController>();
    lines.m_sourceText = Handle<Label>::From(source);
    struct Case {
        const char* text;
        std::size_t dashes;
    };
    source.SetText("Hello, world!");
    m_harness.Step();
    // Ten letters give twenty dashes; the comma, the space and the exclamation mark are not
    // counted. The first conversion happens by itself, while later texts need Refresh.
    EXPECT_EQ(own.Text(), std::string(20, '-'));
    // The hyphen does count, so "a-b" gives 6. The last text is five bytes of UTF-8 but three
    // characters, so it gives 6 as well and not 10.
    for (const Case c : {Case{"", 0}, Case{" .,;'!{}", 0}, Case{"a-b", 6}, Case{"\xc3\xa9t\xc3\xa9", 6}}) {
        source.SetText(c.text);
        lines.Refresh();
        EXPECT_EQ(own.Text(), std::string(c.dashes, '-')) << c.text;
    }
}

} // namespace
