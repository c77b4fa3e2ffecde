/*
 * Drives animated UI components in a headless runtime and checks scale, alpha, text and events at
 * chosen moments. The fixtures share a base that owns the harness; their set-up builds a small
 * scene and wires the component's handles by hand. Where a component prepares itself on its first
 * frame, the handles must be in place before the first step. Tests then start an animation,
 * advance time by frames (60 a second) or by seconds, and read the scene back. Many expected
 * numbers come from the easing curve at that moment, so a changed duration or easing in a
 * component shows up here.
 */
#include "game/ui/components/ButtonAnimation.h"
#include "game/ui/components/FadeTextController.h"
#include "game/ui/components/FlyingIconsController.h"
#include "game/ui/components/LerpText.h"
#include "game/ui/components/LoadingButton.h"
#include "game/ui/components/LoadingIndicator.h"
#include "game/ui/components/PopAnimation.h"
#include "game/ui/components/UiTweens.h"

#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Torvane::Platform;
using namespace Torvane::Utility::UI;

namespace {

// Tolerance for values that tweens reach by adding up float frame times; exact float comparison is
// kept for values that are set directly.
constexpr float NEAR = 1e-3f;

// Puts both anchors at the middle of the parent, so the position given is an offset from that
// centre. It adds the RectTransform itself, so call it once per object.
RectTransform& Node(GameObject& object, Vector2 position = {}) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({100.0f, 100.0f});
    rect.SetAnchoredPosition(position);
    return rect;
}

float Distance(Vector3 a, Vector3 b) {
    return (a - b).Length();
}

// GoogleTest builds a new fixture for each test, so the harness, its clock and its tweens start
// afresh and nothing carries over. The raw pointers in the derived fixtures point into this
// harness's scene.
class ComponentsTest : public ::testing::Test {
protected:
    GameObject& Create(const std::string& name, GameObject* parent = nullptr) {
        return m_harness.ActiveScene().CreateObject(name, parent);
    }
    TweenManager& Tweens() { return m_harness.GetRuntime().Tweens(); }

    HeadlessHarness m_harness;
};

// ---- Toast ----

class FadeTextTest : public ComponentsTest {
protected:
    void SetUp() override {
        auto& root = Create("toast");
        Node(root);
        auto& panelObject = Create("panel", &root);
        // The panel starts well away from y = 0, so finding it at 0 after a toast shows that the
        // controller moved it there.
        m_panelRect = &Node(panelObject, {40.0f, -300.0f});
        m_panel = &panelObject.AddComponent<Image>();
        m_panel->SetColor(PANEL_COLOR);
        m_layout = &panelObject.AddComponent<LayoutGroup>();
        m_filter = &panelObject.AddComponent<ContentSizeFitter>();
        auto& textObject = Create("text", &panelObject);
        Node(textObject);
        m_text = &textObject.AddComponent<Label>();
        // A faded text makes the reset to full alpha at start visible in the test.
        m_text->SetAlpha(0.3f);
        m_controller = &root.AddComponent<FadeTextController>();
        m_controller->m_fadeTextBackground = Handle<Image>::From(*m_panel);
        m_controller->m_fadeText = Handle<Label>::From(*m_text);
        m_controller->m_layout = Handle<LayoutGroup>::From(*m_layout);
        m_controller->m_filter = Handle<ContentSizeFitter>::From(*m_filter);
        // Comes last, because the controller reads the panel and its colour through the handles
        // set above when it starts.
        m_harness.Step();
    }
    bool PanelShown() const { return m_panel->GetGameObject().ActiveSelf(); }
    float PanelY() const { return m_panelRect->AnchoredPosition().y; }

    // The alpha is below 1 on purpose of the checks: a fade has to scale down from 0.9, not from
    // full opacity.
    static constexpr Color PANEL_COLOR{0.1f, 0.2f, 0.3f, 0.9f};
    Image* m_panel = nullptr;
    RectTransform* m_panelRect = nullptr;
    Label* m_text = nullptr;
    LayoutGroup* m_layout = nullptr;
    ContentSizeFitter* m_filter = nullptr;
    FadeTextController* m_controller = nullptr;
};

TEST_F(FadeTextTest, StartHidesThePanelAndKeepsItsColour) {
    EXPECT_FALSE(PanelShown());
    EXPECT_FLOAT_EQ(m_text->Alpha(), 1.0f);
    EXPECT_EQ(m_controller->BackgroundColor(), PANEL_COLOR);
}

TEST_F(FadeTextTest, ToastShowsRisesFadesAndHidesAtTheEnd) {
    // Wipes the alpha after the controller has noted the colour. The toast must therefore restore
    // the noted colour, since reading the panel now would give a transparent one.
    m_panel->SetAlpha(0.0f);
    FadeTextController::DisplayFadeText("Hint added");
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(m_text->Text(), "Hint added");
    EXPECT_FLOAT_EQ(m_text->Alpha(), 1.0f);
    EXPECT_EQ(m_panel->GetColor(), PANEL_COLOR);
    EXPECT_FLOAT_EQ(PanelY(), 0.0f);
    // Layout and size fitter are on at first so that the panel can take the size of the new text;
    // two frames later they must be off.
    EXPECT_TRUE(m_layout->Enabled());
    EXPECT_TRUE(m_filter->Enabled());
    EXPECT_TRUE(Tweens().IsTweening(std::string(FadeTextController::SEQUENCE_ID)));

    // The panel keeps the size laid out for this message while it moves.
    m_harness.Step(2);
    EXPECT_FALSE(m_layout->Enabled());
    EXPECT_FALSE(m_filter->Enabled());

    // The parts keep the default out-quad easing under the sequence's linear one.
    m_harness.RunFor(0.85 - 2.0 / 60.0);
    EXPECT_NEAR(m_text->Alpha(), 1.0f, NEAR);
    // At 1.5 s the fade is half way. Out-quad has then covered 1 - (1 - 0.5)^2 = 0.75, which
    // leaves 0.25 of the text's alpha and 0.9 * 0.25 = 0.225 on the panel.
    m_harness.RunFor(0.65);
    EXPECT_NEAR(m_text->Alpha(), 0.25f, 0.01f);
    EXPECT_NEAR(m_panel->Alpha(), 0.9f * 0.25f, 0.01f);
    // At 2 s the rise is half way through its 4 s, and the same curve puts the panel at 0.75 of
    // the distance.
    m_harness.RunFor(0.5);
    EXPECT_NEAR(PanelY(), FadeTextController::RISE_WORLD_UNITS * 0.75f, 0.05f);
    EXPECT_TRUE(PanelShown());

    // Brings the total to 4.05 s, just past the end. The text is back at full alpha by then, while
    // the panel stays at the top of its rise until the next toast resets it.
    m_harness.RunFor(2.05);
    EXPECT_FALSE(PanelShown());
    EXPECT_FLOAT_EQ(m_text->Alpha(), 1.0f);
    EXPECT_NEAR(PanelY(), FadeTextController::RISE_WORLD_UNITS, NEAR);
    EXPECT_FALSE(Tweens().IsTweening(std::string(FadeTextController::SEQUENCE_ID)));
}

TEST_F(FadeTextTest, SecondToastRestartsAndTheFirstNeverCompletes) {
    FadeTextController::DisplayFadeText("first");
    // Held across the second call so that the replaced sequence can still be asked how it ended:
    // stopped, but not completed.
    const auto first = m_controller->FadeSequence();
    m_harness.RunFor(0.5);
    EXPECT_GT(PanelY(), 0.0f);

    FadeTextController::DisplayFadeText("second");
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(first->IsComplete());
    EXPECT_FLOAT_EQ(PanelY(), 0.0f);
    EXPECT_FLOAT_EQ(m_text->Alpha(), 1.0f);
    EXPECT_EQ(m_text->Text(), "second");

    // Past the first toast's end the second one still shows.
    m_harness.RunFor(3.6);
    // 4.1 s have passed since the first toast but 3.6 s since the second. Had the first one run to
    // its end, it would have hidden the panel by now.
    EXPECT_TRUE(PanelShown());
    m_harness.RunFor(0.5);
    EXPECT_FALSE(PanelShown());
}

// The display call is static and has to find a controller. With none in the scene it must return
// without starting a tween.
TEST(FadeTextWithoutInstance, DisplayDoesNothing) {
    HeadlessHarness harness;
    FadeTextController::DisplayFadeText("nobody listens");
    harness.Step();
    EXPECT_EQ(harness.GetRuntime().Tweens().ActiveCount(), 0u);
}

// ---- Counting label ----

struct ShownCase {
    // One sample of a count from `start` to `value`, taken `elapsed` seconds into a run of `time`
    // seconds.
    int start;
    int value;
    float elapsed;
    float time;
    int shown;
};

TEST(LerpTextValue, RoundsHalvesToEvenAndClamps) {
    // Half way from 3 to 4 is 3.5 and rounds to 4, but half way from 2 to 3 is 2.5 and rounds to
    // 2; 10 to 0 at a quarter is 7.5 and gives 8. Elapsed time past the end stays on the target,
    // and a duration of zero gives the target at once instead of dividing by it.
    const ShownCase cases[] = {
        {3, 4, 0.49f, 1.0f, 3},  {3, 4, 0.5f, 1.0f, 4},   {2, 3, 0.5f, 1.0f, 2},  {2, 3, 0.51f, 1.0f, 3},
        {10, 0, 0.25f, 1.0f, 8}, {0, 10, 2.0f, 1.0f, 10}, {0, 10, 0.0f, 1.0f, 0}, {5, 9, 0.0f, 0.0f, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LerpText::ShownValue(c.start, c.value, c.elapsed, c.time), c.shown)
            << c.start << " -> " << c.value << " at " << c.elapsed << " of " << c.time;
}

class LerpTextTest : public ComponentsTest {
protected:
    // No frame is stepped here, so the frame counts in the tests run from the first frame of the
    // scene.
    void SetUp() override {
        auto& object = Create("counter");
        Node(object);
        m_label = &object.AddComponent<Label>();
        m_lerp = &object.AddComponent<LerpText>();
    }
    Label* m_label = nullptr;
    LerpText* m_lerp = nullptr;
};

TEST_F(LerpTextTest, CountsFromTheShownNumberAndEndsOnTheTarget) {
    m_label->SetText("3");
    m_lerp->AnimateTo(4, 1.0f);
    EXPECT_TRUE(m_lerp->IsAnimating());
    // Frame 29 is at 0.483 s, where 3.483 still rounds to 3; frame 31 is at 0.517 s and rounds to
    // 4.
    m_harness.Step(29);
    EXPECT_EQ(m_label->Text(), "3");
    m_harness.Step(2);
    EXPECT_EQ(m_label->Text(), "4");
    // The label has shown the target since half way, yet at frame 58 of 60 the count is still
    // running. A caller can't take the final number on the label as the end of the animation.
    m_harness.Step(27);
    EXPECT_TRUE(m_lerp->IsAnimating());
    m_harness.Step(5);
    EXPECT_FALSE(m_lerp->IsAnimating());
    EXPECT_EQ(m_label->Text(), "4");
}

TEST_F(LerpTextTest, CountDownNeverSkipsBackAndEndsExactly) {
    m_label->SetText("100");
    m_lerp->AnimateTo(-20, 0.5f);
    int last = 100;
    // Steps until the count ends by itself. 120 numbers in 0.5 s is about four a frame, so the
    // label skips numbers but must not move back up.
    while (m_lerp->IsAnimating()) {
        m_harness.Step();
        const int shown = std::stoi(m_label->Text());
        EXPECT_LE(shown, last);
        last = shown;
    }
    EXPECT_EQ(m_label->Text(), "-20");
}

TEST_F(LerpTextTest, CallWhileCountingIsDropped) {
    m_label->SetText("0");
    m_lerp->AnimateTo(10, 0.5f);
    m_harness.Step(3);
    // Arrives three frames into the first count. It is neither queued nor allowed to replace the
    // target, so the label ends on 10, not 50.
    m_lerp->AnimateTo(50, 0.1f);
    m_harness.RunFor(1.0);
    EXPECT_EQ(m_label->Text(), "10");
    EXPECT_FALSE(m_lerp->IsAnimating());
}

TEST_F(LerpTextTest, TextThatIsNoNumberCountsFromZero) {
    m_label->SetText("--");
    m_lerp->AnimateTo(6, 0.2f);
    // Eight frames are 0.133 s, two thirds of 0.2 s, and two thirds of the way from 0 to 6 is 4.
    m_harness.Step(8);
    EXPECT_EQ(m_label->Text(), "4");
    m_harness.RunFor(0.5);
    EXPECT_EQ(m_label->Text(), "6");
}

TEST_F(LerpTextTest, HidingTheLabelMidCountLetsTheNextCountRun) {
    m_label->SetText("0");
    m_lerp->AnimateTo(10, 1.0f);
    m_harness.Step(10);
    // Deactivating the object must also clear the running state. If it stayed set, later calls
    // would be dropped as overlapping and the label would be stuck.
    m_lerp->GetGameObject().SetActive(false);
    m_harness.Step();
    m_lerp->GetGameObject().SetActive(true);
    EXPECT_FALSE(m_lerp->IsAnimating());
    m_lerp->AnimateTo(20, 0.2f);
    m_harness.RunFor(0.5);
    EXPECT_EQ(m_label->Text(), "20");
}

// ---- Pop and press feedback ----

class PopTest : public ComponentsTest {
protected:
    void SetUp() override {
        auto& object = Create("badge");
        Node(object);
        m_pop = &object.AddComponent<PopAnimation>();
        // The first pop waits for the minimum interval of game time.
        m_harness.RunFor(1.1);
    }
    float Scale() const { return m_pop->GetGameObject().GetTransform().LocalScale().x; }
    PopAnimation* m_pop = nullptr;
};

TEST_F(PopTest, ScalesUpAndBackOutQuartUnderItsId) {
    EXPECT_EQ(m_pop->AnimationId(), "popAnimation_" + std::to_string(m_pop->InstanceId()));
    m_pop->Play();
    EXPECT_TRUE(Tweens().IsTweening(m_pop->AnimationId()));
    // Each half lasts 21 frames; out-quart at 9 of them.
    m_harness.Step(9);
    // (1 - 9/21)^4 is about 0.107, so 0.893 of the 0.12 is covered and the scale reads about
    // 1.107.
    EXPECT_NEAR(Scale(), 1.0f + 0.12f * (1.0f - std::pow(1.0f - 9.0f / 21.0f, 4.0f)), NEAR);
    const auto scale = m_pop->GetGameObject().GetTransform().LocalScale();
    EXPECT_FLOAT_EQ(scale.x, scale.z);
    // Frame 21 is the peak, where the way back begins; the pop is over by frame 42.
    m_harness.Step(12);
    EXPECT_NEAR(Scale(), PopAnimation::POP_SCALE, NEAR);
    m_harness.Step(9);
    EXPECT_LT(Scale(), PopAnimation::POP_SCALE);
    EXPECT_GT(Scale(), 1.0f);
    m_harness.Step(12);
    EXPECT_NEAR(Scale(), 1.0f, NEAR);
    EXPECT_FALSE(Tweens().IsTweening(m_pop->AnimationId()));
}

TEST_F(PopTest, TwoPlaysWithinTheIntervalPopOnce) {
    m_pop->Play();
    m_harness.RunFor(0.2);
    // Falls within the interval and is ignored. The peak at 0.35 s, the first pop's own half time,
    // shows that the running pop was not restarted.
    m_pop->Play();
    m_harness.RunFor(0.15);
    EXPECT_NEAR(Scale(), PopAnimation::POP_SCALE, NEAR);
    m_harness.RunFor(0.7);
    EXPECT_NEAR(Scale(), 1.0f, NEAR);
    // A full interval later it pops again.
    m_pop->Play();
    EXPECT_TRUE(Tweens().IsTweening(m_pop->AnimationId()));
}

// The interval is also measured from the start of game time, so a component that has never popped
// still refuses at 0.5 s.
TEST(PopAtStart, FirstSecondOfGameTimeIsWithinTheInterval) {
    HeadlessHarness harness;
    auto& object = harness.ActiveScene().CreateObject("badge");
    auto& pop = object.AddComponent<PopAnimation>();
    harness.RunFor(0.5);
    pop.Play();
    EXPECT_FALSE(harness.GetRuntime().Tweens().IsTweening(pop.AnimationId()));
}

TEST_F(PopTest, NewPopStopsTheOldOneAndStopLeavesTheScale) {
    // Without an interval the second play goes through, which lets the test see it replace the
    // running pop instead of adding a tween beside it.
    m_pop->m_minPlayInterval = 0.0;
    m_pop->Play();
    m_harness.RunFor(0.1);
    m_pop->Play();
    EXPECT_EQ(Tweens().ActiveCount(), 1u);
    m_harness.RunFor(0.1);
    m_pop->Stop();
    const float held = Scale();
    // About six frames of a pop alone give 1 + 0.12 * (1 - (15/21)^4), roughly 1.089. Stopping
    // freezes that scale; it doesn't put the object back to 1.
    EXPECT_GT(held, 1.05f);
    m_harness.RunFor(0.5);
    EXPECT_FLOAT_EQ(Scale(), held);
    EXPECT_FALSE(Tweens().IsTweening(m_pop->AnimationId()));
}

class ButtonAnimationTest : public ComponentsTest {
protected:
    void SetUp() override {
        auto& object = Create("button");
        Node(object);
        m_button = &object.AddComponent<Button>();
        m_anim = &object.AddComponent<ButtonAnimation>();
        m_harness.Step();
    }
    float Scale() const { return m_anim->GetGameObject().GetTransform().LocalScale().x; }
    Button* m_button = nullptr;
    ButtonAnimation* m_anim = nullptr;
};

TEST_F(ButtonAnimationTest, PressShrinksAndReleaseRestores) {
    m_anim->OnPointerDown({});
    // Out-quad at 2 of its 3.6 frames.
    m_harness.Step(2);
    const float p = 2.0f / 3.6f;
    // With p about 0.556, out-quad has covered 0.802 of the 0.1, so the scale is about 0.92.
    EXPECT_NEAR(Scale(), 1.0f - 0.1f * (1.0f - (1.0f - p) * (1.0f - p)), NEAR);
    // Two frames plus 0.05 s is about 0.083 s, past the 0.06 s that the press takes.
    m_harness.RunFor(0.05);
    EXPECT_NEAR(Scale(), ButtonAnimation::PRESSED_SCALE, NEAR);
    m_anim->OnPointerUp({});
    m_harness.RunFor(0.07);
    EXPECT_NEAR(Scale(), 1.0f, NEAR);
}

TEST_F(ButtonAnimationTest, DisabledButtonIgnoresPressButAlwaysReleases) {
    m_anim->OnPointerDown({});
    m_harness.RunFor(0.1);
    // The button is disabled while held down. The release has to work regardless, or the button
    // would stay shrunk; a new press is refused.
    m_button->SetInteractable(false);
    m_anim->OnPointerDown({});
    m_anim->OnPointerUp({});
    m_harness.RunFor(0.1);
    EXPECT_NEAR(Scale(), 1.0f, NEAR);
    m_anim->OnPointerDown({});
    m_harness.RunFor(0.1);
    EXPECT_NEAR(Scale(), 1.0f, NEAR);
}

TEST_F(ButtonAnimationTest, PlayAnimationReleasesAfterTheDelay) {
    m_anim->PlayAnimation(0.3f);
    m_harness.RunFor(0.25);
    EXPECT_NEAR(Scale(), ButtonAnimation::PRESSED_SCALE, NEAR);
    // At 0.4 s both the 0.3 s hold and the release that follows it are over.
    m_harness.RunFor(0.15);
    EXPECT_NEAR(Scale(), 1.0f, NEAR);
}

// ---- Flying icons ----

class FlyingIconsTest : public ComponentsTest {
protected:
    void SetUp() override {
        auto& root = Create("hud");
        Node(root);
        auto& source = Create("source", &root);
        m_source = &Node(source, {-300.0f, -500.0f});
        auto& target = Create("target", &root);
        m_target = &Node(target, {250.0f, 700.0f});
        auto& iconTemplate = Create("flying_hint", &root);
        Node(iconTemplate);
        auto& templateImage = iconTemplate.AddComponent<Image>();
        templateImage.SetColor({1.0f, 0.8f, 0.3f, 1.0f});
        iconTemplate.SetActive(false);
        auto& pool = Create("pool", &root);
        Node(pool);

        m_icons = &root.AddComponent<FlyingIconsController>();
        m_icons->m_iconTemplate = Handle<Image>::From(templateImage);
        m_icons->m_parent = pool.GetHandle();
        m_icons->m_source = Handle<RectTransform>::From(*m_source);
        m_icons->m_target = Handle<RectTransform>::From(*m_target);
        // A fixed seed makes the spread points the same on each run. The controller is given a
        // pointer, and the generator belongs to the fixture.
        m_icons->m_random = &m_random;
        // The log records spawns as S and landings as R in the order they happen, so one string
        // shows both count and order. The subscriptions are kept in members so that they last for
        // the whole test.
        m_spawn = m_icons->m_OnIconSpawn.Subscribe([this] { m_log += 'S'; });
        m_reached = m_icons->m_OnTargetReached.Subscribe([this] { m_log += 'R'; });
        // The pool is made from the template and parent set above, so this step has to follow
        // them.
        m_harness.Step();
    }
    // Leaves out icons whose object is gone. After one has been destroyed, positions in this list
    // no longer match those in the controller's cache.
    std::vector<Image*> Icons() const {
        std::vector<Image*> icons;
        for (const auto& handle : m_icons->CachedIcons())
            if (auto* icon = handle.Get()) icons.push_back(icon);
        return icons;
    }
    // Counts active objects, which is not the same as visible icons: a flight activates its icons
    // at once but enables their images one by one as they spawn.
    int ActiveIcons() const {
        int count = 0;
        for (const Image* icon : Icons()) count += icon->GetGameObject().ActiveSelf() ? 1 : 0;
        return count;
    }
    int ShownIcons() const {
        int count = 0;
        for (const Image* icon : Icons()) count += icon->Enabled() ? 1 : 0;
        return count;
    }
    Vector3 IconAt(std::size_t i) const {
        return UiWorldPosition(*Icons().at(i)->GetGameObject().GetComponent<RectTransform>());
    }

    Random m_random{42};
    RectTransform* m_source = nullptr;
    RectTransform* m_target = nullptr;
    FlyingIconsController* m_icons = nullptr;
    std::string m_log;
    EventSubscription m_spawn;
    EventSubscription m_reached;
};

TEST_F(FlyingIconsTest, PoolIsMadeHiddenFromTheTemplate) {
    EXPECT_EQ(m_icons->AnimationId(), "FlyingIcons_" + std::to_string(m_icons->InstanceId()));
    ASSERT_EQ(m_icons->CachedIcons().size(), 5u);
    EXPECT_EQ(ActiveIcons(), 0);
    for (const Image* icon : Icons()) {
        EXPECT_EQ(icon->GetGameObject().Parent(), m_icons->m_parent.Get());
        EXPECT_EQ(icon->GetColor(), (Color{1.0f, 0.8f, 0.3f, 1.0f}));
    }
}

TEST_F(FlyingIconsTest, AllIconsSpreadThenLandInOrderAndCompleteOnce) {
    int completed = 0;
    m_icons->PlayAnimation(true, [&] { ++completed; });
    EXPECT_EQ(ActiveIcons(), 5);
    EXPECT_EQ(ShownIcons(), 0);
    // The icons wait at the source, still invisible, until their turn comes.
    EXPECT_LT(Distance(IconAt(4), UiWorldPosition(*m_source)), NEAR);

    m_harness.Step();
    EXPECT_EQ(m_log, "S");
    // The flight takes the pool from its end: icon 4 appears first, then icon 3.
    EXPECT_TRUE(Icons()[4]->Enabled());
    EXPECT_FALSE(Icons()[3]->Enabled());

    // The spread point lies within the radius of the target (range 1).
    m_harness.RunFor(0.3 - 1.0 / 60.0);
    EXPECT_LE(Distance(IconAt(4), UiWorldPosition(*m_target)), m_icons->m_spreadRadius + 0.5f);

    // Spawns every 0.12 s; the first lands at 0.8 s, after the last spawn at 0.48 s.
    m_harness.RunFor(0.55);
    EXPECT_EQ(m_log, "SSSSSR");
    // Reaches 1.35 s. The last icon spawns at 0.48 s and lands 0.8 s later, at 1.28 s. Completion
    // is reported once for the whole flight, not once per icon.
    m_harness.RunFor(0.5);
    EXPECT_EQ(m_log, "SSSSSRRRRR");
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(ShownIcons(), 0);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_LT(Distance(IconAt(i), UiWorldPosition(*m_target)), NEAR);
    EXPECT_FALSE(Tweens().IsTweening(m_icons->AnimationId()));
}

TEST_F(FlyingIconsTest, SingleFlightUsesTheLastPooledIconOnly) {
    int completed = 0;
    m_icons->PlayAnimation(false, [&] { ++completed; });
    EXPECT_EQ(ActiveIcons(), 1);
    EXPECT_TRUE(Icons().back()->GetGameObject().ActiveSelf());
    // A single flight lands at 0.8 s, so the callback must still be missing at 0.78 s and present
    // at 0.83 s.
    m_harness.RunFor(0.78);
    EXPECT_EQ(completed, 0);
    m_harness.RunFor(0.05);
    EXPECT_EQ(m_log, "SR");
    EXPECT_EQ(completed, 1);
}

TEST_F(FlyingIconsTest, NewFlightStopsTheOldOneWithoutCompleting) {
    int firstCompleted = 0;
    m_icons->PlayAnimation(true, [&] { ++firstCompleted; });
    m_harness.RunFor(0.3);
    // Spawns at 0, 0.12 and 0.24 s make three visible icons. The new flight hides them all before
    // it begins, and the old flight's callback is dropped.
    EXPECT_EQ(ShownIcons(), 3);
    m_icons->PlayAnimation(false);
    EXPECT_EQ(ShownIcons(), 0);
    EXPECT_EQ(Tweens().ActiveCount(), 1u);
    m_harness.RunFor(2.0);
    EXPECT_EQ(firstCompleted, 0);
    // Three spawns come from the stopped flight, then one spawn and one landing from the new one.
    EXPECT_EQ(m_log, "SSSSR");
}

TEST_F(FlyingIconsTest, DestroyedPoolIconIsSkipped) {
    // The destroyed icon is the one a flight would use first. The other four must still fly, and
    // completion must not wait for the missing one.
    Icons().back()->GetGameObject().Destroy();
    m_harness.Step();
    int completed = 0;
    m_icons->PlayAnimation(true, [&] { ++completed; });
    m_harness.RunFor(1.5);
    EXPECT_EQ(m_log, "SSSSRRRR");
    EXPECT_EQ(completed, 1);
}

TEST_F(FlyingIconsTest, SpreadCentreFollowsTheClampedRange) {
    struct RangeCase {
        float range;
        float expectedShare;
    };
    // The range is the share of the way from source to target at which the spread is centred. It
    // is held between 0 and 1, so -2 gives the source itself and 3 the target.
    const RangeCase cases[] = {{0.5f, 0.5f}, {-2.0f, 0.0f}, {3.0f, 1.0f}};
    const Vector3 from = UiWorldPosition(*m_source);
    const Vector3 to = UiWorldPosition(*m_target);
    for (const auto& c : cases) {
        m_icons->m_spreadRange = c.range;
        m_icons->m_spreadRadius = 20.0f;
        m_icons->PlayAnimation(false);
        // At 0.3 s the icon has reached its spread point and can be measured against the centre.
        m_harness.RunFor(0.3);
        const Vector3 centre = Lerp(from, to, c.expectedShare);
        EXPECT_LE(Distance(IconAt(4), centre), 20.5f) << "range " << c.range;
        // Lets the flight land before the next case changes the settings.
        m_harness.RunFor(1.0);
    }
}

// ---- Busy indicator and loading button ----

class LoadingIndicatorTest : public ComponentsTest {
protected:
    void SetUp() override {
        auto& object = Create("loading");
        Node(object);
        m_indicator = &object.AddComponent<LoadingIndicator>();
        for (int i = 0; i < 3; ++i) {
            auto& dotObject = Create("loading_dot", &object);
            Node(dotObject);
            auto& dot = dotObject.AddComponent<Image>();
            // The middle dot starts inactive, so the wake-up test can see that the indicator
            // activates its dots.
            if (i == 1) dotObject.SetActive(false);
            m_dots.push_back(&dot);
            m_indicator->m_icons.push_back(Handle<Image>::From(dot));
        }
        m_harness.Step();
    }
    float DotScale(int i) const { return m_dots[i]->GetGameObject().GetTransform().LocalScale().x; }

    LoadingIndicator* m_indicator = nullptr;
    std::vector<Image*> m_dots;
};

TEST_F(LoadingIndicatorTest, WakesStoppedWithItsIdsAndActivatesItsDots) {
    EXPECT_EQ(m_indicator->GetInstanceID(), m_indicator->InstanceId() + 10);
    EXPECT_EQ(m_indicator->AnimationId(),
              "loading_indicator_" + std::to_string(m_indicator->GetInstanceID()));
    EXPECT_FALSE(m_indicator->IsPlaying());
    for (const Image* dot : m_dots) EXPECT_TRUE(dot->GetGameObject().ActiveSelf());
}

TEST_F(LoadingIndicatorTest, SetEnableShowsAndLoopsThenHidesAndStops) {
    m_indicator->SetEnable(true);
    EXPECT_TRUE(m_indicator->IsPlaying());
    EXPECT_TRUE(Tweens().IsTweening(m_indicator->AnimationId()));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(m_dots[i]->Enabled());
        // The loop's starting pose: white but fully transparent, and enlarged in x and y while z
        // stays at 1.
        EXPECT_EQ(m_dots[i]->GetColor(), (Color{1.0f, 1.0f, 1.0f, 0.0f}));
        EXPECT_FLOAT_EQ(DotScale(i), 1.2f);
        EXPECT_FLOAT_EQ(m_dots[i]->GetGameObject().GetTransform().LocalScale().z, 1.0f);
    }
    // One loop of three dots lasts 2 x 0.96 x 0.6 + 7.5 x 0.6 s; it goes on after many.
    m_harness.RunFor(20.0);
    // A loop is 1.152 + 4.5 = 5.652 s, so 20 s covers three whole loops and part of a fourth.
    EXPECT_TRUE(m_indicator->IsPlaying());

    m_indicator->SetEnable(false);
    EXPECT_FALSE(m_indicator->IsPlaying());
    EXPECT_FALSE(Tweens().IsTweening(m_indicator->AnimationId()));
    for (const Image* dot : m_dots) EXPECT_FALSE(dot->Enabled());
}

TEST_F(LoadingIndicatorTest, DotsStartStaggeredByTheStep) {
    m_indicator->Play(false);
    m_harness.Step(3);
    EXPECT_LT(DotScale(0), 1.2f);
    EXPECT_GT(m_dots[0]->Alpha(), 0.0f);
    // Dot 2 scales from 0.576 s and fades in from 1.152 s.
    m_harness.Step(31);
    EXPECT_FLOAT_EQ(DotScale(2), 1.2f);
    m_harness.Step(2);
    EXPECT_LT(DotScale(2), 1.2f);
    // The same check for the fade: frame 69 is at 1.15 s, 2 ms early, and frame 71 is at 1.183 s.
    m_harness.Step(33);
    EXPECT_FLOAT_EQ(m_dots[2]->Alpha(), 0.0f);
    m_harness.Step(2);
    EXPECT_GT(m_dots[2]->Alpha(), 0.0f);
}

TEST_F(LoadingIndicatorTest, PlayAgainKeepsOneLoopAndKillByIdStopsIt) {
    m_indicator->Play(false);
    m_harness.Step(5);
    m_indicator->Play(false);
    EXPECT_EQ(Tweens().ActiveCount(), 1u);
    // The loop is stopped from outside, through the tween manager. The indicator must notice that
    // it no longer plays, and must be able to start again.
    EXPECT_EQ(Tweens().Kill(m_indicator->AnimationId()), 1u);
    EXPECT_FALSE(m_indicator->IsPlaying());
    m_indicator->Play(false);
    EXPECT_TRUE(m_indicator->IsPlaying());
}

TEST_F(LoadingIndicatorTest, EnablingTheObjectStopsIt) {
    m_indicator->SetEnable(true);
    m_harness.Step(5);
    m_indicator->GetGameObject().SetActive(false);
    // Coming back active leaves the indicator stopped with its dots hidden, even with no frame in
    // between. Whoever reactivates it has to enable it again.
    m_indicator->GetGameObject().SetActive(true);
    EXPECT_FALSE(m_indicator->IsPlaying());
    for (const Image* dot : m_dots) EXPECT_FALSE(dot->Enabled());
}

TEST_F(LoadingIndicatorTest, MissingDotLeavesNothingPlaying) {
    // Adds an empty handle. The indicator must then start nothing at all, not a loop over the dots
    // that do exist.
    m_indicator->m_icons.emplace_back();
    m_indicator->Play(false);
    EXPECT_FALSE(m_indicator->IsPlaying());
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(LoadingIndicatorTest, UnscaledTimeRunsWhileTheGameIsStopped) {
    struct TimeCase {
        bool playUnscaled;
        bool independent;
        bool moves;
    };
    // With the time scale at 0, either the argument or the component's own setting is enough to
    // keep the dots moving; with neither they stand still.
    const TimeCase cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    m_harness.GetRuntime().GetTime().SetTimeScale(0.0f);
    for (const auto& c : cases) {
        m_indicator->m_timeScaleIndependient = c.independent;
        m_indicator->Play(c.playUnscaled);
        m_harness.Step(10);
        EXPECT_EQ(DotScale(0) < 1.2f, c.moves) << c.playUnscaled << c.independent;
        m_indicator->Stop();
        // Stopping leaves the dot at its current size, so it is put back to 1.2. Otherwise the
        // shrinkage from one case could pass for movement in the next.
        m_dots[0]->GetGameObject().GetTransform().SetLocalScale({1.2f, 1.2f, 1.0f});
    }
}

TEST_F(LoadingIndicatorTest, LoadingButtonDisablesItselfWhileLoading) {
    auto& object = Create("buy");
    Node(object);
    auto& button = object.AddComponent<Button>();
    auto& labelObject = Create("label", &object);
    Node(labelObject);
    auto& label = labelObject.AddComponent<Label>();
    auto& loading = object.AddComponent<LoadingButton>();
    loading.m_loadingIndicator = Handle<LoadingIndicator>::From(*m_indicator);
    loading.m_text = Handle<Graphic>::From(label);

    // No frame is stepped between call and checks: button, label and indicator must switch within
    // the call itself, and switch back the same way.
    loading.SetLoadingState(true);
    EXPECT_FALSE(button.Interactable());
    EXPECT_FALSE(label.Enabled());
    EXPECT_TRUE(m_indicator->IsPlaying());
    EXPECT_TRUE(m_dots[0]->Enabled());

    loading.SetLoadingState(false);
    EXPECT_TRUE(button.Interactable());
    EXPECT_TRUE(label.Enabled());
    EXPECT_FALSE(m_indicator->IsPlaying());
    EXPECT_FALSE(m_dots[0]->Enabled());
}

} // namespace
