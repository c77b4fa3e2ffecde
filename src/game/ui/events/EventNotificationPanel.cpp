/*
 * Builds the horse-race panel inside a host screen's slot and plays the running-horse animation on
 * it. Attach creates the panel once per slot; Display then hands its container, labels and button
 * to the race event handler, which holds one panel at a time, and asks that handler to open or
 * close it. Opening needs an active race and a host that the screen manager reports as displayed.
 * The score animation is a single tween sequence under the handler's animation id, so a new run
 * replaces the one before. Its run and shine steps reach their images through handles, since these
 * may be gone by then.
 */
#include "game/ui/events/EventNotificationPanel.h"

#include <array>
#include <cmath>
#include <numbers>

#include "game/events/GameEventsManager.h"
#include "game/events/HorseRaceEventHandler.h"
#include "game/ui/components/UiTweens.h"
#include "game/ui/events/PrizeParticles.h"
#include "game/ui/screens/ScreenBase.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::UI {

using GameEvents::GameEventsManager;
using GameEvents::HorseRaceEventHandler;
using Platform::Vector2;

namespace {

constexpr float HORSE_SIZE = 120.0f;
constexpr float HORSE_X = 80.0f;
// The resting horse is 120 wide and centred on 80, so it covers 20 to 140 and leaves a gap of 10
// before the texts.
constexpr float TEXT_LEFT = 150.0f;
// The run's path in the panel's own units (from its leading edge, y up), and the horse's tilt at the start.
constexpr Vector2 HORSE_START{300.0f, -300.0f};
constexpr Vector2 HORSE_MIDDLE{230.0f, -90.0f};
// Shares HORSE_X with the resting horse, so the run ends exactly on top of it.
constexpr Vector2 HORSE_END{HORSE_X, 0.0f};
constexpr float HORSE_START_ROTATION = -35.0f;

// A point on the Catmull-Rom curve through start, middle and end at t in 0..1 (the ends doubled).
Vector2 CatmullRom(float t) {
    // Each half of t covers one stretch, and the doubled ends give the first and last stretch
    // their missing neighbour. At t = 0.75, scaled is 1.5, so segment is 1 and u is 0.5: halfway
    // from middle to end, at about (150.6, -31.9).
    const std::array<Vector2, 5> points{HORSE_START, HORSE_START, HORSE_MIDDLE, HORSE_END, HORSE_END};
    const float scaled = std::clamp(t, 0.0f, 1.0f) * 2.0f;
    // Capped at 1, so t = 1 gives u = 1 in the last stretch instead of reading past the five
    // points. At t = 0.5 the second stretch begins with u = 0, exactly on HORSE_MIDDLE.
    const std::size_t segment = scaled >= 1.0f ? 1 : 0;
    const float u = scaled - static_cast<float>(segment);
    const auto at = [&](std::size_t i) { return points[segment + i]; };
    const auto blend = [u](float p0, float p1, float p2, float p3) {
        return 0.5f * (2.0f * p1 + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u * u +
                       (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u * u * u);
    };
    return {blend(at(0).x, at(1).x, at(2).x, at(3).x), blend(at(0).y, at(1).y, at(2).y, at(3).y)};
}

// Does nothing when the image is gone or has no rect, so tween steps can call it without checking
// first.
void Place(const Platform::Handle<Platform::Image>& image, Vector2 position) {
    if (Platform::Image* live = image.Get())
        if (auto* rect = live->GetGameObject().GetComponent<Platform::RectTransform>())
            rect->SetAnchoredPosition(position);
}

} // namespace

Platform::Handle<EventNotificationPanel> EventNotificationPanel::Attach(ScreenBase& host,
                                                                        Platform::GameObject& slot) {
    // A second call for the same slot returns the panel already there and keeps its first host,
    // even if another host is passed.
    if (EventNotificationPanel* existing = slot.GetComponent<EventNotificationPanel>())
        return Platform::Handle<EventNotificationPanel>::From(*existing);
    auto& panel = slot.AddComponent<EventNotificationPanel>();
    panel.m_host = Platform::Handle<ScreenBase>::From(host);
    panel.m_slot = Platform::Handle<Platform::GameObject>::From(slot);
    panel.Build(slot);
    // A host already turned for a right-to-left language turns the new texts back as it does its own.
    if (const Platform::RectTransform* hostPanel = host.screenObj(); hostPanel && host.IsMirrored())
        for (Platform::Label* label : slot.GetComponentsInChildren<Platform::Label>(true))
            label->GetTransform().SetLocalEulerAngles(hostPanel->GetTransform().LocalEulerAngles());
    return Platform::Handle<EventNotificationPanel>::From(panel);
}

void EventNotificationPanel::Build(Platform::GameObject& slot) {
    using namespace Theme;
    Platform::RectLayoutSpec spec = At({0.0f, 0.5f}, {WIDTH, HEIGHT});
    // The pivot on the leading edge makes the anchored x the position of that edge; the panel
    // begins at the handler's closed x.
    spec.pivot = {0.0f, 0.5f};
    spec.anchoredPosition = {GameEvents::GameEventHandler::CONTAINER_CLOSED_X, 0.0f};
    SlicedImage& card = Theme::Panel(slot, "EventPanel", PanelStyle::Dialog, spec);
    Platform::GameObject& root = card.GetGameObject();
    m_container = Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(root));
    auto& button = root.AddComponent<Platform::Button>();
    button.SetTargetGraphic(&card);
    m_button = Platform::Handle<Platform::Button>::From(button);

    Platform::Image& shine =
        Icon(root, "Shine", "ui/fx/glow",
             At({0.0f, 0.5f}, {HORSE_SIZE * 2.0f, HORSE_SIZE * 2.0f}, {HORSE_X, SHINE_LOW_Y}),
             Platform::Color::White());
    // Invisible until the score animation raises its alpha. Like the horses it takes no raycasts,
    // so taps go to the card, which is the button's target graphic.
    shine.SetAlpha(0.0f);
    shine.SetRaycastTarget(false);
    m_shine = Platform::Handle<Platform::Image>::From(shine);
    m_particles =
        PrizeParticles::Create(root, "Particles", At({0.0f, 0.5f}, {HORSE_SIZE, HORSE_SIZE}, HORSE_END));
    Platform::Image& still =
        Icon(root, "Horse", "ui/race/horse_1", At({0.0f, 0.5f}, {HORSE_SIZE, HORSE_SIZE}, HORSE_END),
             Platform::Color::White());
    still.SetRaycastTarget(false);
    m_horseStatic = Platform::Handle<Platform::Image>::From(still);
    // A second horse with the same picture and size makes the run while the first stays in place.
    // It is inactive except during the run.
    Platform::Image& running =
        Icon(root, "RunningHorse", "ui/race/horse_1", At({0.0f, 0.5f}, {HORSE_SIZE, HORSE_SIZE}, HORSE_START),
             Platform::Color::White());
    running.SetRaycastTarget(false);
    running.GetGameObject().SetActive(false);
    m_horseAnim = Platform::Handle<Platform::Image>::From(running);

    const float textWidth = WIDTH - TEXT_LEFT - Spacing::GAP;
    // Centred on their own middle, so that a mirrored host turns them in place.
    const float textX = TEXT_LEFT + textWidth * 0.5f;
    // Measured from the panel's middle, the top text covers -0.01 to 0.41 of HEIGHT and the bottom
    // one -0.40 to -0.04, so they do not overlap.
    const Platform::RectLayoutSpec topSpec =
        At({0.0f, 0.5f}, {textWidth, HEIGHT * 0.42f}, {textX, HEIGHT * 0.2f});
    const Platform::RectLayoutSpec bottomSpec =
        At({0.0f, 0.5f}, {textWidth, HEIGHT * 0.36f}, {textX, -HEIGHT * 0.22f});
    m_top = Platform::Handle<Platform::Label>::From(Text(root, "Top", {}, TextRole::Counter, topSpec));
    m_bottom =
        Platform::Handle<Platform::Label>::From(Text(root, "Bottom", {}, TextRole::Caption, bottomSpec));
}

bool EventNotificationPanel::IsBound() const {
    const HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
    // The container must be live as well as equal, because two dead handles would both give null
    // and compare as the same panel.
    return race != nullptr && m_container.Get() != nullptr &&
           race->panel().container.Get() == m_container.Get();
}

void EventNotificationPanel::Bind() {
    HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
    if (race == nullptr || IsBound()) return;
    // Replaces whichever panel the handler held, so only the host bound last has its container
    // moved.
    race->SetPanel({m_container, m_top, m_bottom, m_button});
}

bool EventNotificationPanel::HostOnTop() const {
    const ScreenBase* host = m_host.Get();
    // A missing host or screen manager counts as not on top, which keeps the panel from opening.
    const ScreenManager* screens = host ? host->Context().screens : nullptr;
    return screens != nullptr && screens->isDisplayingScreen(host->screenType(), true);
}

// With no race handler, or nothing of its own to close, onComplete runs at once so the caller is
// not left waiting; otherwise the handler receives it. A display request that may not open, for
// example without an active event, still goes to the handler, as a close.
void EventNotificationPanel::Display(bool display, std::function<void()> onComplete) {
    HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
    if (race == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    // A host that hides while another host's panel is the race's has nothing open to close.
    if (!display && !IsBound()) {
        if (onComplete) onComplete();
        return;
    }
    // A hiding host gets this far only when it is already bound, so it cannot take the handler
    // away from another host's panel.
    Bind();
    const bool open = display && race->IsEventActive() && HostOnTop();
    // The slot stays hidden until there is a race to show.
    if (Platform::GameObject* slot = m_slot.Get(); slot && open) slot->SetActive(true);
    race->DisplayEventContainer(open, true, std::move(onComplete));
}

void EventNotificationPanel::PlayHorseScoreAnimation(std::function<void()> onComplete) {
    Platform::TweenManager& tweens = GetRuntime().Tweens();
    // The sequence built below carries this same id, so a run still in progress is ended before
    // its images are reused.
    tweens.Kill(std::string(HorseRaceEventHandler::ANIMATION_ID));
    Platform::Image* running = m_horseAnim.Get();
    Platform::Image* still = m_horseStatic.Get();
    Platform::Image* shine = m_shine.Get();
    // If any of the three images is gone, the whole animation is skipped and onComplete runs
    // immediately.
    if (running == nullptr || still == nullptr || shine == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    const auto runner = m_horseAnim;
    const auto shineHandle = m_shine;
    Platform::Transform& runnerTransform = running->GetGameObject().GetTransform();
    running->GetGameObject().SetActive(true);
    // The last run left the horse at HORSE_END, so its start pose is set now rather than waiting
    // for the first tween step.
    Place(runner, HORSE_START);
    runnerTransform.SetLocalEulerAngles({0.0f, 0.0f, HORSE_START_ROTATION});

    auto sequence = Utility::UI::TimelineSequence(GetGameObject());
    // The run along the curve, the horse turned along its way (the art faces left).
    auto run = tweens.To<
        float>(Platform::Owner(runner), 0.0f, 1.0f, HORSE_RUN_TIME, [runner](const float& t) {
        Platform::Image* live = runner.Get();
        if (live == nullptr) return;
        const Vector2 here = CatmullRom(t);
        // The direction comes from two points 0.01 either side of t. At the ends one of them is
        // clamped to t itself, which still leaves a usable difference.
        const Vector2 ahead = CatmullRom(std::min(t + 0.01f, 1.0f));
        const Vector2 behind = CatmullRom(std::max(t - 0.01f, 0.0f));
        const float dx = ahead.x - behind.x;
        const float dy = ahead.y - behind.y;
        // Using the size of dx keeps the tilt between -90 and 90 degrees, while the turn about y
        // shows which way the horse faces. For example, dx = -3 and dy = 3 give a tilt of 45 with
        // no turn, as the art already faces left.
        const float angle = std::atan2(dy, std::abs(dx)) * 180.0f / std::numbers::pi_v<float>;
        live->GetGameObject().GetTransform().SetLocalEulerAngles({0.0f, dx < 0.0f ? 0.0f : 180.0f, angle});
        Place(runner, here);
    });
    run->SetEase(Platform::Ease::OutCirc);
    run->OnComplete([runner] {
        // Put on its exact end point and then hidden, which leaves the resting horse in the same
        // spot to take the punch.
        Place(runner, HORSE_END);
        if (Platform::Image* live = runner.Get()) live->GetGameObject().SetActive(false);
    });
    sequence->Append(run);
    sequence->Append(Utility::UI::ScaleUniform(still->GetGameObject(), 1.2f, HORSE_PUNCH_TIME));
    // Ends at a fixed scale of 1.0, so a punch cut short by an earlier kill is also put right
    // here.
    sequence->Append(Utility::UI::ScaleUniform(still->GetGameObject(), 1.0f, HORSE_PUNCH_TIME));
    auto turn = tweens.Rotate(running->GetGameObject(), {0.0f, 0.0f, 0.0f}, HORSE_TURN_TIME);
    turn->SetEase(Platform::Ease::OutCirc);
    turn->OnComplete([runner] {
        if (Platform::Image* live = runner.Get())
            live->GetGameObject().GetTransform().SetLocalEulerAngles({});
    });
    sequence->Append(turn);

    // The shine rises behind the panel's horse and sinks again.
    shine->SetColor(Platform::Color::White());
    // An earlier run may have been killed halfway, so height and alpha go back to their starting
    // values.
    shine->SetAlpha(0.0f);
    Place(shineHandle, {HORSE_X, SHINE_LOW_Y});
    // One value t drives both height and alpha: on the rise, t = 0.5 puts the shine halfway up
    // with alpha 0.4. The ease set on each step bends t, so the two stay in time with each other.
    const auto shineStep = [&tweens, shineHandle](float fromY, float toY, float fromAlpha, float toAlpha) {
        return tweens.To<float>(Platform::Owner(shineHandle), 0.0f, 1.0f, SHINE_TIME,
                                [shineHandle, fromY, toY, fromAlpha, toAlpha](const float& t) {
                                    Place(shineHandle, {HORSE_X, fromY + (toY - fromY) * t});
                                    if (Platform::Image* live = shineHandle.Get())
                                        live->SetAlpha(fromAlpha + (toAlpha - fromAlpha) * t);
                                });
    };
    auto rise = shineStep(SHINE_LOW_Y, 0.0f, 0.0f, 0.8f);
    rise->SetEase(Platform::Ease::OutCirc);
    // Inserted at a time of its own rather than appended, so the shine runs alongside the horse's
    // steps instead of after them.
    sequence->Insert(0.0, rise);
    auto sink = shineStep(0.0f, SHINE_LOW_Y, 0.8f, 0.0f);
    sink->SetEase(Platform::Ease::InSine);
    // Starts once the rise and the hold are over, at the same moment as the callback that stops
    // the particles.
    sequence->Insert(SHINE_TIME + SHINE_HOLD_TIME, sink);
    const auto particles = m_particles;
    sequence->InsertCallback(0.0, [particles] {
        if (PrizeParticles* live = particles.Get()) {
            // Clears what a killed run may have left, since that run need not have reached its
            // Stop callback.
            live->Clear();
            live->Play();
        }
    });
    sequence->InsertCallback(SHINE_TIME + SHINE_HOLD_TIME, [particles] {
        if (PrizeParticles* live = particles.Get()) live->Stop();
    });

    // Without this id the Kill at the top of the next call would not find the sequence, and two
    // runs would move the same images.
    sequence->SetId(std::string(HorseRaceEventHandler::ANIMATION_ID));
    if (onComplete) sequence->OnComplete(std::move(onComplete));
}

} // namespace Torvane::UI
