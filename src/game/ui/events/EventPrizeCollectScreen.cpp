/*
 * Runs the prize screen from the moment it is shown until the next screen takes its place. Build
 * lays out the nodes and records their rest positions; Display fills in the numbers and, after a
 * short delay, starts PlayIntro, a timeline whose end sets m_ready. From then on a tap gets
 * through Collect, which pays, sends the icons flying and schedules the close, after which Finish
 * picks the next screen. ResetIntro stops the intro and its two endless loops and restores the
 * starting look, so it depends on the positions Build recorded.
 */
#include "game/ui/events/EventPrizeCollectScreen.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "game/data/manager/DataManager.h"
#include "game/events/EventContainers.h"
#include "game/events/GameEventsManager.h"
#include "game/events/HorseRaceEventHandler.h"
#include "game/ui/components/FlyingIconsController.h"
#include "game/ui/components/LerpText.h"
#include "game/ui/components/UiTweens.h"
#include "game/ui/events/EventNavigation.h"
#include "game/ui/events/EventTexts.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::UI {

using GameEvents::EventContainers;
using GameEvents::GameEventsManager;
using Platform::Vector2;
using Utility::UI::FadeGraphic;
using Utility::UI::MoveAnchored;
using Utility::UI::ScaleUniform;

namespace {

constexpr float GIFT_SIZE = 460.0f;
// The targets here are offsets added to the recorded start positions, not absolute places: the lid
// ends 300 across and 420 up from where it was laid out.
constexpr Vector2 GIFT_TARGET{300.0f, 420.0f};
constexpr Vector2 GIFT_SHINE_TARGET{0.0f, 140.0f};
// Low end of the shine's loop: the intro lifts it to 140 above its start, then it moves between
// 140 and 80.
constexpr Vector2 GIFT_SHINE_TARGET_MIN{0.0f, 80.0f};
constexpr Vector2 REWARD_TARGET{0.0f, 330.0f};
// Anchored y of the hint counter before and after its entry, a drop of 260 units.
constexpr float TOP_HINTS_START_Y = 160.0f;
constexpr float TOP_HINTS_READY_Y = -100.0f;

// Intro steps (seconds).
constexpr double SHAKE_TIME = 0.6;
// Peak angle in degrees, before the wobble's fade is applied.
constexpr float SHAKE_STRENGTH = 20.0f;
// Counts half swings. A whole number ends the sine on a zero crossing.
constexpr int SHAKE_VIBRATO = 15;
constexpr double LID_TIME = 0.5;
// Outlasts LID_TIME, so the fade and not the flight decides when the gift part ends: 0.6 + 0.9 =
// 1.5 s.
constexpr double LID_FADE_TIME = 0.9;
constexpr double SHINE_TIME = 0.8;
constexpr double REWARD_MOVE_TIME = 0.6;
constexpr double REWARD_SCALE_TIME = 0.4;
constexpr double SUNRAY_TIME = 0.6;
constexpr double GROUPS_FADE_TIME = 1.5;
constexpr double TOP_HINTS_MOVE_TIME = 0.5;
// Each part starts this far into the parts before it.
constexpr double SHINE_AT = 0.75;
constexpr double OVERLAP_AT = 0.8;
// A nominal frame at 60 per second, used as a small offset between steps; it is not the measured
// frame time.
constexpr double FRAME = 1.0 / 60.0;

// Null in gives null out, so callers can pass a handle's Get() directly and test only the result.
Platform::RectTransform* RectOf(const Platform::Component* component) {
    return component ? component->GetGameObject().GetComponent<Platform::RectTransform>() : nullptr;
}

// A missing component or rect reads as the zero vector.
Vector2 AnchoredOf(const Platform::Component* component) {
    const Platform::RectTransform* rect = RectOf(component);
    return rect ? rect->AnchoredPosition() : Vector2{};
}

void SetAnchored(Platform::RectTransform* rect, Vector2 position) {
    if (rect) rect->SetAnchoredPosition(position);
}

// The z rotation of an object, a fading shake about zero (the gift lid's wobble).
std::shared_ptr<Platform::ValueTween<float>> Shake(Platform::GameObject& object, double duration) {
    // The tween holds a handle instead of a reference, so a step that runs after the object is
    // gone does nothing.
    const auto handle = Platform::Handle<Platform::GameObject>::From(object);
    return object.GetRuntime().Tweens().To<float>(
        Platform::Owner(object), 0.0f, 1.0f, duration, [handle](const float& t) {
            Platform::GameObject* live = handle.Get();
            if (live == nullptr) return;
            // Fifteen half swings, damped by 1 - t. At t = 1/30 the sine is at its first peak and
            // the angle is 20 * 29/30, about 19.3 degrees; at t = 1 the factor is 0, so the lid is
            // upright when its turn begins.
            const float wave = std::sin(t * static_cast<float>(SHAKE_VIBRATO) * std::numbers::pi_v<float>);
            live->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, SHAKE_STRENGTH * wave * (1.0f - t)});
        });
}

// Writes the whole rotation at each step with x and y at zero, so any tilt on those axes is lost.
std::shared_ptr<Platform::ValueTween<float>> RotateZ(Platform::GameObject& object, float from, float to,
                                                     double duration) {
    const auto handle = Platform::Handle<Platform::GameObject>::From(object);
    return object.GetRuntime().Tweens().To<float>(
        Platform::Owner(object), from, to, duration, [handle](const float& angle) {
            if (Platform::GameObject* live = handle.Get())
                live->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle});
        });
}

} // namespace

void EventPrizeCollectScreen::Build() {
    using namespace Theme;
    Platform::RectTransform* panel = screenObj();
    // With no panel the handles stay empty, which the other methods test for before using a node.
    if (panel == nullptr) return;
    Platform::GameObject& root = panel->GetGameObject();
    // The prize takes the whole screen: the race beneath only shows through faintly.
    Platform::Color backdrop = Palette::BACKGROUND;
    backdrop.a = 0.9f;
    Node(root, "Backdrop", Fill()).AddComponent<Platform::Image>().SetColor(backdrop);

    // The hint counter comes down from above the top edge once the prize is shown.
    const HintCounter counter =
        BuildHintCounter(root, At({0.5f, 1.0f}, {380.0f, 130.0f}, {0.0f, TOP_HINTS_START_Y}));
    m_container_topHints =
        Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(*counter.object));
    m_topHints = Platform::Handle<Platform::Label>::From(*counter.count);
    m_flyingIconsLabelLerp = Platform::Handle<Utility::UI::LerpText>::From(*counter.lerp);

    m_subtitle = Platform::Handle<Platform::Label>::From(Text(
        root, "Subtitle", {}, TextRole::ScreenTitle, At({0.5f, 0.76f}, {Metrics::DIALOG_WIDTH, 160.0f})));
    // Refresh fills this with a StyledEventText result; rich text lets markup in that string take
    // effect.
    m_subtitle.Get()->SetRichText(true);

    // Reward, shine and gift share this square, so their offsets are measured within the same
    // frame.
    Platform::GameObject& stage = Node(root, "Stage", At({0.5f, 0.42f}, {GIFT_SIZE, GIFT_SIZE}));
    // The reward rises out of the gift: a turning sunray behind the hint and its count.
    Platform::GameObject& reward = Node(stage, "Reward", At({0.5f, 0.5f}, {GIFT_SIZE, GIFT_SIZE}));
    m_reward_container =
        Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(reward));
    Platform::Image& sunray =
        Icon(reward, "Sunray", "ui/fx/sunray", At({0.5f, 0.5f}, {760.0f, 760.0f}), Palette::GOLD);
    sunray.SetRaycastTarget(false);
    m_reward_sunray = Platform::Handle<Platform::Image>::From(sunray);
    Platform::Image& rewardIcon = Icon(reward, "HintIcon", "ui/icons/hint",
                                       At({0.5f, 0.5f}, {230.0f, 230.0f}, {0.0f, 30.0f}), Palette::GOLD);
    m_reward_icon = Platform::Handle<Platform::Image>::From(rewardIcon);
    m_hintsEarned = Platform::Handle<Platform::Label>::From(Text(
        reward, "HintsEarned", {}, TextRole::Counter, At({0.5f, 0.5f}, {260.0f, 120.0f}, {0.0f, -150.0f})));

    Platform::Image& shine =
        Icon(stage, "GiftShine", "ui/fx/glow", At({0.5f, 0.5f}, {GIFT_SIZE * 1.3f, GIFT_SIZE * 1.3f}),
             Platform::Color::White());
    shine.SetRaycastTarget(false);
    m_gift_shine = Platform::Handle<Platform::Image>::From(shine);
    // Box and lid are separate images so that the lid can fly off alone. Both start as gift 1
    // until Refresh picks the pair for the player's place.
    m_gift_bottom = Platform::Handle<Platform::Image>::From(
        Icon(stage, "GiftBottom", "ui/race/gift_1_box", Fill(), Platform::Color::White()));
    m_gift_top = Platform::Handle<Platform::Image>::From(
        Icon(stage, "GiftTop", "ui/race/gift_1_lid", Fill(), Platform::Color::White()));

    Platform::Label& tap =
        Text(root, "TapToCollect", {}, TextRole::Body, At({0.5f, 0.14f}, {Metrics::DIALOG_WIDTH, 100.0f}));
    BindText(tap, "tap_to_collect");
    // Graphics in this list are made transparent by ResetIntro and faded in once m_ready is set,
    // so the prompt appears only when a tap counts.
    m_groupsOnReadyToTap.push_back(Platform::Handle<Platform::Graphic>::From(tap));

    // The hints won fly from the reward to the counter.
    m_flyingIcons = Platform::Handle<Utility::UI::FlyingIconsController>::From(
        BuildFlyingHints(root, rewardIcon.GetGameObject(), counter.icon->GetGameObject(), FLYING_ICONS));

    // A tap anywhere reaches the underlay, which collects.
    for (Platform::Graphic* graphic : root.GetComponentsInChildren<Platform::Graphic>(true))
        graphic->SetRaycastTarget(false);

    // These must be read before the ResetIntro call below, which moves the nodes back to them.
    // Left unread they would be zero, and the counter would lose its place above the edge.
    m_topHintsStart = AnchoredOf(m_container_topHints.Get());
    m_giftTopStart = AnchoredOf(m_gift_top.Get());
    m_giftShineStart = AnchoredOf(m_gift_shine.Get());
    m_rewardStart = AnchoredOf(m_reward_container.Get());
    ResetIntro();
}

// Needs the handles made in Build; without the icons controller the subscription is empty. The
// callback writes to m_iconsArrived by reference, so the subscription is kept as a member and must
// not outlive the screen.
void EventPrizeCollectScreen::Init() {
    m_iconArrived = CountHintsOnArrival(m_flyingIcons, m_flyingIconsLabelLerp, COUNT_TIME, m_iconsArrived);
}

// Looks up the place text first and puts it into the subtitle sentence. For place 2 the key is
// event_position_2 and the sprites are gift_2_lid and gift_2_box. With no race handler the place
// is 0.
void EventPrizeCollectScreen::Refresh() {
    const GameEvents::HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
    const int place = race ? race->GetSelfPosition() : 0;
    if (Platform::Label* subtitle = m_subtitle.Get())
        subtitle->SetText(StyledEventText("you_finished_value",
                                          UnshapedEventText(fmt::format("event_position_{}", place))));
    // Gift art is chosen for places 1 to 3; for any other place the sprites stay as they were.
    if (place >= 1 && place <= 3) {
        if (Platform::Image* lid = m_gift_top.Get())
            lid->SetSprite(Theme::UiSprite(fmt::format("ui/race/gift_{}_lid", place)));
        if (Platform::Image* box = m_gift_bottom.Get())
            box->SetSprite(Theme::UiSprite(fmt::format("ui/race/gift_{}_box", place)));
    }
}

// Can be called at any time and repeatedly: Build, Display and PlayIntro all use it. Clearing
// m_ready makes Collect ignore taps until an intro has run to its end.
void EventPrizeCollectScreen::ResetIntro() {
    m_ready = false;
    Platform::TweenManager& tweens = GetRuntime().Tweens();
    // Tweens are stopped before the nodes are restored, or a running one would overwrite the
    // restored values on its next step. The loops repeat without end, so they have to be killed by
    // id.
    tweens.Kill(std::string(ID_anim_loop_gift));
    tweens.Kill(std::string(ID_anim_loop_reward));
    tweens.Kill(AnimationId() + "_intro");
    SetAnchored(m_container_topHints.Get(), m_topHintsStart);
    for (const auto& group : m_groupsOnReadyToTap)
        if (Platform::Graphic* graphic = group.Get()) graphic->SetAlpha(0.0f);
    if (Platform::RectTransform* reward = m_reward_container.Get()) {
        reward->SetAnchoredPosition(m_rewardStart);
        reward->GetGameObject().SetActive(false);
    }
    if (Platform::Image* sunray = m_reward_sunray.Get()) {
        // Small, unrotated and transparent: the intro grows it from 0.2 to full size while it
        // fades in.
        sunray->GetGameObject().GetTransform().SetLocalScale({0.2f, 0.2f, 0.2f});
        sunray->GetGameObject().GetTransform().SetLocalEulerAngles({});
        sunray->SetAlpha(0.0f);
    }
    if (Platform::Image* icon = m_reward_icon.Get())
        icon->GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
    if (Platform::Image* shine = m_gift_shine.Get()) {
        SetAnchored(RectOf(shine), m_giftShineStart);
        shine->SetAlpha(0.0f);
        // Stays inactive until the intro's callback turns it on, just before its fade begins.
        shine->GetGameObject().SetActive(false);
    }
    if (Platform::Image* lid = m_gift_top.Get()) {
        SetAnchored(RectOf(lid), m_giftTopStart);
        lid->GetGameObject().GetTransform().SetLocalEulerAngles({});
        lid->GetGameObject().GetTransform().SetLocalScale({1, 1, 1});
        lid->SetAlpha(1.0f);
    }
}

void EventPrizeCollectScreen::PlayIntro() {
    ResetIntro();
    Platform::Image* lid = m_gift_top.Get();
    Platform::Image* shine = m_gift_shine.Get();
    Platform::RectTransform* reward = m_reward_container.Get();
    Platform::Image* sunray = m_reward_sunray.Get();
    Platform::RectTransform* counter = m_container_topHints.Get();
    // If a needed node is missing, no timeline is built and m_ready stays false.
    if (!lid || !shine || !reward || !sunray || !counter || !RectOf(lid) || !RectOf(shine)) return;
    auto intro = Utility::UI::TimelineSequence(GetGameObject());

    // The gift: the lid wobbles, then turns away, shrinks, flies off and fades.
    Platform::GameObject& lidObject = lid->GetGameObject();
    // The shake has the lid's rotation to itself until SHAKE_TIME; the turn starts only then, as
    // both write the same angles.
    intro->Insert(0.0, Shake(lidObject, SHAKE_TIME));
    auto turn = RotateZ(lidObject, 0.0f, 135.0f, LID_TIME);
    auto shrink = ScaleUniform(lidObject, 0.9f, LID_TIME);
    auto away = MoveAnchored(*RectOf(lid), m_giftTopStart + GIFT_TARGET, LID_TIME);
    auto fade = FadeGraphic(*lid, 0.0f, LID_FADE_TIME);
    fade->SetEase(Platform::Ease::OutQuad);
    intro->Insert(SHAKE_TIME, turn)
        .Insert(SHAKE_TIME, shrink)
        .Insert(SHAKE_TIME, away)
        .Insert(SHAKE_TIME, fade);
    const double giftPart = SHAKE_TIME + LID_FADE_TIME;

    // The shine rises out of the open gift, then breathes.
    const auto self = Platform::Handle<EventPrizeCollectScreen>::From(*this);
    // 1.5 * 0.75 less one frame is about 1.108 s, while the lid is still fading.
    const double shineAt = giftPart * SHINE_AT - FRAME;
    intro->InsertCallback(shineAt, [self] {
        if (EventPrizeCollectScreen* screen = self.Get())
            if (Platform::Image* live = screen->m_gift_shine.Get()) live->GetGameObject().SetActive(true);
    });
    auto shineMove = MoveAnchored(*RectOf(shine), m_giftShineStart + GIFT_SHINE_TARGET, SHINE_TIME);
    shineMove->SetEase(Platform::Ease::InSine);
    auto shineFade = FadeGraphic(*shine, 0.8f, SHINE_TIME);
    shineFade->SetEase(Platform::Ease::Linear);
    // Move and fade start together and last equally long, so the loop takes over with the shine at
    // the top of its rise.
    shineFade->OnComplete([self] {
        if (EventPrizeCollectScreen* screen = self.Get()) screen->StartGiftLoop();
    });
    intro->Insert(shineAt, shineMove).Insert(shineAt, shineFade);
    // From here this holds the end of the latest part so far: 1.108 + 0.8, about 1.908 s.
    double whole = shineAt + SHINE_TIME;

    // The reward pops out above the gift.
    const double rewardAt = whole * OVERLAP_AT - FRAME;
    const auto rewardHandle = m_reward_container;
    intro->InsertCallback(rewardAt, [rewardHandle] {
        if (Platform::RectTransform* live = rewardHandle.Get()) {
            live->GetGameObject().SetActive(true);
            // ResetIntro leaves the container's scale alone, and an earlier run ends at 1.2, so
            // the small starting size is set here.
            live->GetGameObject().GetTransform().SetLocalScale({0.4f, 0.4f, 0.4f});
        }
    });
    auto rewardMove = MoveAnchored(*reward, m_rewardStart + REWARD_TARGET, REWARD_MOVE_TIME);
    rewardMove->SetEase(Platform::Ease::OutBack);
    auto rewardScale = ScaleUniform(reward->GetGameObject(), 1.2f, REWARD_SCALE_TIME);
    rewardScale->SetEase(Platform::Ease::Linear);
    intro->Insert(rewardAt, rewardMove).Insert(rewardAt, rewardScale);
    // The reward's move ends at 1.51 + 0.6 = 2.11 s, later than the shine's 1.908 s, so 2.11
    // becomes the new end and the sunray starts at 80% of it.
    whole = std::max(whole, rewardAt + REWARD_MOVE_TIME);

    // The sunray opens behind it, then turns.
    const double sunrayAt = whole * OVERLAP_AT;
    auto sunrayFade = FadeGraphic(*sunray, 1.0f, SUNRAY_TIME);
    sunrayFade->SetEase(Platform::Ease::OutCubic);
    auto sunrayScale = ScaleUniform(sunray->GetGameObject(), 1.0f, SUNRAY_TIME);
    sunrayScale->SetEase(Platform::Ease::OutQuad);
    // The endless loop must wait for this growth to finish, since both drive the sunray's scale.
    sunrayScale->OnComplete([self] {
        if (EventPrizeCollectScreen* screen = self.Get()) screen->StartRewardLoop();
    });
    intro->Insert(sunrayAt, sunrayFade).Insert(sunrayAt, sunrayScale);
    // Does nothing itself; it stretches the timeline one frame past the sunray's tweens, so the
    // sequence's own completion comes after them.
    intro->InsertCallback(sunrayAt + SUNRAY_TIME + FRAME, [] {});

    // Must match the id ResetIntro kills, or a replay would run against the old timeline.
    intro->SetId(AnimationId() + "_intro");
    intro->OnComplete([self] {
        EventPrizeCollectScreen* screen = self.Get();
        if (screen == nullptr) return;
        // Taps count from here on, while the prompt and the counter are still moving in.
        screen->m_ready = true;
        for (const auto& group : screen->m_groupsOnReadyToTap)
            if (Platform::Graphic* graphic = group.Get())
                FadeGraphic(*graphic, 1.0f, GROUPS_FADE_TIME)->SetEase(Platform::Ease::InOutQuad);
        if (Platform::RectTransform* top = screen->m_container_topHints.Get())
            MoveAnchored(*top, {screen->m_topHintsStart.x, TOP_HINTS_READY_Y}, TOP_HINTS_MOVE_TIME)
                ->SetEase(Platform::Ease::InOutQuad);
    });
}

// Bobs and pulses the shine from where the intro left it. The move takes 2.0 s each way and the
// fade 2.5 s, so the two drift apart and line up again only every 20 s.
void EventPrizeCollectScreen::StartGiftLoop() {
    Platform::Image* shine = m_gift_shine.Get();
    Platform::RectTransform* rect = RectOf(shine);
    if (shine == nullptr || rect == nullptr) return;
    // Keeps the current x and takes y from the recorded start, so the low point does not depend on
    // where the shine is now.
    const Vector2 low{rect->AnchoredPosition().x, m_giftShineStart.y + GIFT_SHINE_TARGET_MIN.y};
    auto move = MoveAnchored(*rect, low, 2.0);
    move->SetEase(Platform::Ease::Linear)
        .SetLoops(-1, Platform::LoopType::Yoyo)
        .SetId(std::string(ID_anim_loop_gift));
    // Pulses between the 0.8 alpha reached in the intro and 0.6. Both tweens share one id, so
    // ResetIntro can stop them together.
    auto fade = FadeGraphic(*shine, 0.6f, 2.5);
    fade->SetEase(Platform::Ease::Linear)
        .SetLoops(-1, Platform::LoopType::Yoyo)
        .SetId(std::string(ID_anim_loop_gift));
}

// Four endless tweens under one id. The sunray's turn covers a full 360 degrees, so its last angle
// looks the same as its first and a restart shows no jump.
void EventPrizeCollectScreen::StartRewardLoop() {
    Platform::Image* sunray = m_reward_sunray.Get();
    Platform::Image* icon = m_reward_icon.Get();
    if (sunray == nullptr || icon == nullptr) return;
    const std::string id(ID_anim_loop_reward);
    // 60 degrees every 10 s, round and round.
    RotateZ(sunray->GetGameObject(), 0.0f, -360.0f, 60.0)
        ->SetEase(Platform::Ease::Linear)
        .SetLoops(-1)
        .SetId(id);
    FadeGraphic(*sunray, 0.6f, 3.0)
        ->SetEase(Platform::Ease::Linear)
        .SetLoops(-1, Platform::LoopType::Yoyo)
        .SetId(id);
    ScaleUniform(sunray->GetGameObject(), 0.9f, 1.5)
        ->SetEase(Platform::Ease::Linear)
        .SetLoops(-1, Platform::LoopType::Yoyo)
        .SetId(id);
    // Only the icon shrinks, to 0.8 and back; the earned count beside it keeps its size.
    ScaleUniform(icon->GetGameObject(), 0.8f, 1.5)
        ->SetEase(Platform::Ease::OutQuad)
        .SetLoops(-1, Platform::LoopType::Yoyo)
        .SetId(id);
}

// Both showing and hiding begin by dropping delayed calls and resetting the intro, so a PlayIntro
// still waiting out READY_DELAY cannot start on a hidden screen.
void EventPrizeCollectScreen::Display(bool display, bool forced) {
    CancelInvoke();
    ResetIntro();
    if (display) {
        m_iconsArrived = 0;
        const GameEvents::GameEvent active = GameEventsManager::HasInstance()
                                                 ? GameEventsManager::Instance()->GetActiveEvent()
                                                 : GameEvents::GameEvent::NONE;
        // The amount is read while the race is still uncollected; with no events manager the
        // lookup is made for NONE.
        const int quantity = EventContainers::gameEventsData().GetReward(active).quantity;
        if (Platform::Label* earned = m_hintsEarned.Get()) earned->SetText(fmt::format("x{}", quantity));
        // Shows the total before the payout; the arriving icons later count it up.
        if (Platform::Label* top = m_topHints.Get()) top->SetText(std::to_string(PlayerHints()));
        Invoke(READY_DELAY, [this] { PlayIntro(); });
    }
    DialogBase::Display(display, forced);
}

// A tap before the intro ends is ignored.
void EventPrizeCollectScreen::Collect() {
    if (!m_ready) return;
    // Cleared before anything else, so a second tap during the CLOSE_DELAY wait cannot collect
    // again.
    m_ready = false;
    // Paying comes before the flight because each arriving icon reads the player's hint total at
    // that moment and counts up to it.
    EventContainers::gameEventsData().OnProcessEventRewardAction();
    if (Utility::UI::FlyingIconsController* icons = m_flyingIcons.Get()) icons->PlayAnimation(true);
    // Leaves 2 s for the flight and the count. Finish is queued after CloseDialog because Display
    // starts with CancelInvoke, and hiding through it would drop a call queued earlier.
    Invoke(CLOSE_DELAY, [this] {
        CloseDialog(false);
        // The screens change one frame after the close began.
        Invoke(FRAME, [this] { Finish(); });
    });
}

// Order matters: the overview check comes before the calls that change the screens, and the next
// dialog is shown last, over the screen that was returned to.
void EventPrizeCollectScreen::Finish() {
    ScreenManager* screens = Screens();
    if (screens == nullptr) return;
    if (!OpenedFromOverview(*screens)) StopPlayAndDeleteSave();
    // The race screen beneath goes too, back to the screen before it.
    screens->CloseScreen(1);
    screens->OpenLastVisited();
    // Read only now, after the reward action, so the choice reflects the race's state once the
    // prize is collected. With no handler, or any status but Ready, the expired notice is shown.
    const GameEvents::HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
    const bool next = race != nullptr && race->status() == GameEvents::GameEventStatus::Ready;
    screens->ShowScreen(next ? ScreenType::HorseRaceEventDialog : ScreenType::HorseRaceEventExpiredDialog);
}

} // namespace Torvane::UI
