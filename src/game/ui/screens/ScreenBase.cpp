/*
 * Gives a screen its frame, its show and hide animations and its localised, mirrorable texts.
 * MakeFrame prepares the root object before the screen component is added, and BindFrame finds the
 * parts again by type and by the child name "Panel". Display then applies language and direction,
 * sets the end state at once or starts tweens under the screen's own animation id, and refreshes
 * the content of a shown screen. In an animated hide, input stops at once, but the canvas stays on
 * until the fade completes.
 */
#include "game/ui/screens/ScreenBase.h"

#include "game/ui/screens/ScreenUnderlay.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <fmt/format.h>

namespace Torvane::UI {

namespace {

// Half a turn about the vertical axis. A label inside the turned panel gets the same local turn,
// and -180 plus -180 makes a full turn, so its text faces the reader again.
constexpr float MIRROR_DEGREES = -180.0f;
constexpr Platform::Color UNDERLAY_COLOR = Theme::Palette::UNDERLAY;

// A label turned back inside a turned panel has its own left at the reader's left again, so the
// two sides trade places. Other alignments pass through, and a second call restores the first
// value, which lets ApplyDirection use it both ways.
Platform::HorizontalAlignment Swapped(Platform::HorizontalAlignment alignment) {
    using Platform::HorizontalAlignment;
    if (alignment == HorizontalAlignment::Left) return HorizontalAlignment::Right;
    if (alignment == HorizontalAlignment::Right) return HorizontalAlignment::Left;
    return alignment;
}

} // namespace

// Canvas, group and fit components already on the object are reused, but the underlay and the
// panel are created anew by each call.
void ScreenBase::MakeFrame(Platform::GameObject& object, int sortOrder, bool withUnderlay) {
    Platform::EnsureRectTransform(object).Stretch();
    Platform::Canvas& canvas = object.GetComponent<Platform::Canvas>()
                                   ? *object.GetComponent<Platform::Canvas>()
                                   : object.AddComponent<Platform::Canvas>();
    canvas.SetSortOrder(sortOrder);
    if (!object.GetComponent<Platform::CanvasGroup>()) object.AddComponent<Platform::CanvasGroup>();
    if (!object.GetComponent<Theme::CanvasFit>()) object.AddComponent<Theme::CanvasFit>();
    if (withUnderlay) {
        // Drawn before the panel, over the whole screen.
        Platform::GameObject& underlay = object.GetScene().CreateObject("Underlay", &object);
        Platform::EnsureRectTransform(underlay).Stretch();
        underlay.AddComponent<Platform::Image>().SetColor(UNDERLAY_COLOR);
        underlay.AddComponent<ScreenUnderlay>();
    }
    Platform::GameObject& panel = object.GetScene().CreateObject("Panel", &object);
    Platform::EnsureRectTransform(panel).Stretch();
}

// A missing part leaves its handle empty, and Display and EnableInteraction then skip their work.
void ScreenBase::BindFrame() {
    Platform::GameObject& object = GetGameObject();
    if (auto* canvas = object.GetComponent<Platform::Canvas>())
        m_canvas = Platform::Handle<Platform::Canvas>::From(*canvas);
    if (auto* group = object.GetComponent<Platform::CanvasGroup>())
        m_canvasGroup = Platform::Handle<Platform::CanvasGroup>::From(*group);
    for (Platform::GameObject* child : object.Children())
        if (child->Name() == "Panel")
            if (auto* rect = child->GetComponent<Platform::RectTransform>())
                m_screenObj = Platform::Handle<Platform::RectTransform>::From(*rect);
}

// Build puts its content under screenObj(), so the frame must be bound first. Awake makes the same
// check, and whichever runs first does the binding.
void ScreenBase::BuildScreen() {
    if (!m_screenObj.Get()) BindFrame();
    Build();
}

void ScreenBase::Awake() {
    if (!m_screenObj.Get()) BindFrame();
    // The instance id keeps the animation id unique, so that killing this screen's tweens leaves
    // those of other screens running.
    m_idAnimation = fmt::format("screenbase_anim_{}", GetGameObject().InstanceId());
    if (auto* own = canvas()) own->SetEnabled(false);
    EnableInteraction(false);
}

void ScreenBase::EnableInteraction(bool enable) {
    if (auto* group = canvasGroup()) {
        group->SetInteractable(enable);
        group->SetBlocksRaycasts(enable);
    }
}

bool ScreenBase::isDisplaying() const {
    const auto* own = canvas();
    const auto* group = canvasGroup();
    return own != nullptr && own->Enabled() && group != nullptr && group->Alpha() > 0.0f;
}

// The id is empty until Awake has run, and no tween can belong to the screen before that.
bool ScreenBase::IsAnimating() const {
    return !m_idAnimation.empty() && GetRuntime().Tweens().IsTweening(Platform::TweenId{m_idAnimation});
}

void ScreenBase::FinishHide() {
    if (auto* own = canvas()) own->SetEnabled(false);
    EnableInteraction(false);
}

void ScreenBase::Display(bool display, bool forced) {
    Platform::Canvas* own = canvas();
    Platform::CanvasGroup* group = canvasGroup();
    if (own == nullptr || group == nullptr) return;
    if (display) {
        // Texts and direction follow the language from the first show on (the localisation may start
        // after the build).
        if (!m_textsLanguage.IsActive())
            m_textsLanguage = m_context.OnLanguageChanged([this] {
                ApplyTexts();
                ApplyDirection(m_context.RightToLeft());
            });
        // The subscription reports later changes only, so the present language is applied here on
        // each show.
        ApplyTexts();
        ApplyDirection(m_context.RightToLeft());
    }
    if (forced) {
        own->SetEnabled(display);
        group->SetAlpha(display ? 1.0f : 0.0f);
        EnableInteraction(display);
    } else {
        Platform::TweenManager& tweens = GetRuntime().Tweens();
        // A hide still running would go on writing the alpha and end in FinishHide, switching off
        // the canvas of a screen that has just been shown again.
        tweens.Kill(Platform::TweenId{m_idAnimation});
        const Platform::Handle<Platform::CanvasGroup> groupHandle =
            Platform::Handle<Platform::CanvasGroup>::From(*group);
        const float alphaTo = display ? 1.0f : 0.0f;
        auto setAlpha = [groupHandle](const float& alpha) {
            if (auto* g = groupHandle.Get()) g->SetAlpha(alpha);
        };
        auto onHidden = [this, display] {
            if (!display) FinishHide();
        };
        switch (displayType()) {
        case ScreenDisplayType::Modal: {
            own->SetEnabled(true);
            // Only the panel is scaled, so an underlay beside it keeps covering the whole screen.
            Platform::Transform& panel = screenObj() ? screenObj()->GetTransform() : GetTransform();
            const float scaleFrom = display ? SCREEN_POPUP_MIN_SCALE : 1.0f;
            const float scaleTo = display ? 1.0f : SCREEN_POPUP_MIN_SCALE;
            // The animation starts from fixed values, not from where an earlier one stopped: a
            // dialog closed halfway through opening jumps to scale 1 and alpha 1, then shrinks
            // towards 0.76.
            panel.SetLocalScale({scaleFrom, scaleFrom, scaleFrom});
            group->SetAlpha(display ? 0.0f : 1.0f);
            EnableInteraction(display);
            Platform::Object& target = screenObj() ? static_cast<Platform::Object&>(*screenObj()) : *this;
            tweens
                .To<Platform::Vector3>(
                    Platform::Owner(target), {scaleFrom, scaleFrom, scaleFrom}, {scaleTo, scaleTo, scaleTo},
                    SCREEN_POPUP_TIME,
                    [&panel](const Platform::Vector3& scale) { panel.SetLocalScale(scale); })
                ->SetEase(Platform::Ease::OutCirc)
                .SetId(m_idAnimation);
            // The fade runs from 0 to 1 on a show and from 1 to 0 on a hide. At 0.11 seconds it is
            // shorter than the 0.2 of the scale, so a hidden dialog's canvas goes off while its
            // scale tween still runs and IsAnimating is still true.
            tweens
                .To<float>(Platform::Owner(*this), 1.0f - alphaTo, alphaTo, SCREEN_POPUP_FADE_TIME, setAlpha)
                ->SetEase(Platform::Ease::Linear)
                .SetId(m_idAnimation)
                .OnComplete(onHidden);
            break;
        }
        case ScreenDisplayType::Full:
            own->SetEnabled(true);
            group->SetAlpha(display ? 0.0f : 1.0f);
            EnableInteraction(display);
            tweens.To<float>(Platform::Owner(*this), 1.0f - alphaTo, alphaTo, SCREEN_FADE_TIME, setAlpha)
                ->SetEase(Platform::Ease::OutQuad)
                .SetId(m_idAnimation)
                .OnComplete(onHidden);
            break;
        // Canvas, alpha and input stay as they were; only a forced call shows or hides such a
        // screen.
        case ScreenDisplayType::None: break;
        }
    }
    if (display) Refresh();
}

// The label is filled at once and remembered with its key for ApplyTexts. The key is moved into
// the list, so it has to be used for the text before that.
Platform::Label& ScreenBase::BindText(Platform::Label& label, std::string key) {
    label.SetText(m_context.Text(key));
    m_texts.emplace_back(Platform::Handle<Platform::Label>::From(label), std::move(key));
    return label;
}

void ScreenBase::ApplyTexts() {
    for (const auto& [handle, key] : m_texts)
        if (Platform::Label* label = handle.Get()) label->SetText(m_context.Text(key));
}

void ScreenBase::ApplyDirection(bool rightToLeft) {
    Platform::RectTransform* panel = screenObj();
    // Alignments are swapped relative to their present state, so a second pass in the same
    // direction would undo the first.
    if (panel == nullptr || rightToLeft == m_mirrored) return;
    m_mirrored = rightToLeft;
    const Platform::Vector3 turn{0.0f, rightToLeft ? MIRROR_DEGREES : 0.0f, 0.0f};
    panel->GetTransform().SetLocalEulerAngles(turn);
    for (Platform::Label* label : panel->GetGameObject().GetComponentsInChildren<Platform::Label>(true)) {
        label->GetTransform().SetLocalEulerAngles(turn);
        label->SetAlignment(Swapped(label->Horizontal()), label->Vertical());
    }
    for (Theme::KeepUnmirrored* kept :
         panel->GetGameObject().GetComponentsInChildren<Theme::KeepUnmirrored>(true))
        kept->GetTransform().SetLocalEulerAngles(turn);
}

} // namespace Torvane::UI
