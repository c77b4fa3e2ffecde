#pragma once

#include "game/ui/ScreenType.h"
#include "game/ui/screens/ScreenContext.h"
#include "game/ui/screens/ScreenDisplayType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

#include <string>
#include <utility>
#include <vector>

namespace Torvane::Platform {
class Canvas;
class CanvasGroup;
class Label;
class RectTransform;
} // namespace Torvane::Platform

namespace Torvane::UI {

// Timings of the screen animations, in seconds, and the dialog's starting scale.
inline constexpr double SCREEN_FADE_TIME = 0.2;
inline constexpr double SCREEN_POPUP_TIME = 0.2;
inline constexpr double SCREEN_POPUP_FADE_TIME = 0.11;
inline constexpr float SCREEN_POPUP_MIN_SCALE = 0.76f;
inline constexpr double UNDERLAY_DISPLAY_TIME = 0.25;
inline constexpr double UNDERLAY_HIDE_TIME = 0.3;

// Every screen and dialog: a root object with its own canvas and canvas group, and a panel (`screenObj`)
// that holds the screen's content and is scaled by the dialog animation. Hidden (canvas off, no input)
// from the moment it wakes until the screen manager shows it. Create it with ScreenBase::Create, which
// makes the frame, adds the screen and lets it build its own object tree. Main thread only.
class ScreenBase : public Platform::Component {
public:
    explicit ScreenBase(ScreenContext context) : m_context(std::move(context)) {}

    // Dialogs get a dimming underlay behind their panel.
    static constexpr bool HAS_UNDERLAY = false;

    // The frame of a screen on `object` (rect, canvas at `sortOrder`, canvas group, panel), then the screen
    // itself, then its Build.
    template <class T, class... Args>
    static T& Create(Platform::GameObject& object, int sortOrder, ScreenContext context, Args&&... args) {
        MakeFrame(object, sortOrder, T::HAS_UNDERLAY);
        T& screen = object.AddComponent<T>(std::move(context), std::forward<Args>(args)...);
        screen.BuildScreen();
        return screen;
    }

    virtual ScreenDisplayType displayType() const { return m_displayType; }
    virtual ScreenType screenType() const = 0;
    // Once, after the screen manager has filled its registry.
    virtual void Init() {}
    virtual void Display(bool display, bool forced);
    // Rebuilds the content from current data: on every show and every uncover.
    virtual void Refresh() {}
    virtual void ResetScreen() {}
    virtual void Reset() {}

    void EnableInteraction(bool enable);
    // The canvas is on and the screen is not fully transparent.
    bool isDisplaying() const;
    // The show or hide animation is still running.
    bool IsAnimating() const;

    Platform::RectTransform* screenObj() const { return m_screenObj.Get(); }
    Platform::Canvas* canvas() const { return m_canvas.Get(); }
    Platform::CanvasGroup* canvasGroup() const { return m_canvasGroup.Get(); }
    const std::string& AnimationId() const { return m_idAnimation; }
    const ScreenContext& Context() const { return m_context; }

    // Mirrors the panel for right-to-left languages, with every text turned back so that it reads normally
    // and leading and trailing alignments swapped. Called on every show; nothing when already so.
    void ApplyDirection(bool rightToLeft);
    bool IsMirrored() const { return m_mirrored; }

protected:
    // The screen's own object tree, under screenObj(); called once by Create.
    virtual void Build() {}
    void Awake() override;

    ScreenManager* Screens() const { return m_context.screens; }
    // A label that shows the localised text of `key`: set on every show and every change of language.
    Platform::Label& BindText(Platform::Label& label, std::string key);
    void ApplyTexts();
    std::string Localized(std::string_view key) const { return m_context.Text(key); }
    std::string Localized(std::string_view key, const ScreenContext::TextValues& values) const {
        return m_context.FormattedText(key, values);
    }

    ScreenDisplayType m_displayType = ScreenDisplayType::Full;

private:
    static void MakeFrame(Platform::GameObject& object, int sortOrder, bool withUnderlay);
    void BuildScreen();
    void BindFrame();
    void FinishHide();

    ScreenContext m_context;
    Platform::Handle<Platform::RectTransform> m_screenObj;
    Platform::Handle<Platform::Canvas> m_canvas;
    Platform::Handle<Platform::CanvasGroup> m_canvasGroup;
    std::string m_idAnimation;
    bool m_mirrored = false;
    std::vector<std::pair<Platform::Handle<Platform::Label>, std::string>> m_texts;
    Platform::EventSubscription m_textsLanguage;
};

} // namespace Torvane::UI
