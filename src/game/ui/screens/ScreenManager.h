#pragma once

#include "game/core/SceneSingleton.h"
#include "game/ui/ScreenType.h"
#include "game/ui/screens/IAdGate.h"
#include "game/ui/screens/ScreenTransition.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::UI {

class BlockerScreen;
class ScreenBase;

// The one owner of every screen and dialog of the game scene: the registry from ScreenType to screen, the
// stack of open screens and dialogs (the top one is on screen in front), the history of the full screens
// that were closed, the back key (Escape) and the navigation rules. Bad requests (an unregistered type, a
// back key during a transition or the input lock, a close of something that is not open) are ignored with
// one log line and leave the stack and the history as they were. Main thread only.
class ScreenManager final : public Utility::SceneSingleton<ScreenManager> {
public:
    // Every close locks the back key for this long; after a handled back key the poller rests this long.
    static constexpr double CLOSE_BACK_LOCK_TIME = 0.15;
    static constexpr double BACK_KEY_REPEAT_TIME = 0.22;
    // Canvas layers: full screens, the header over them, dialogs over both (one layer per stack depth),
    // the blocker over everything.
    static constexpr int SORT_FULL_SCREEN = 100;
    static constexpr int SORT_HEADER = 150;
    static constexpr int SORT_DIALOG = 200;
    static constexpr int SORT_BLOCKER = 1000;

    struct Services {
        // Whether the back key went down this frame; the platform's pointer input when unset.
        std::function<bool()> backKeyDown;
        // Asked before the transitions that show an interstitial; no ads when unset.
        std::shared_ptr<IAdGate> ads;
        // Crash-report breadcrumbs; none when unset.
        std::function<void(std::string_view)> breadcrumb;
    };

    ScreenManager();
    explicit ScreenManager(Services services);

    // The registry, filled once by the composition root in its order; Init runs in that order.
    void RegisterScreen(ScreenType type, std::string name, ScreenBase& screen);
    void SetHeader(ScreenBase& header);
    void SetBlocker(BlockerScreen& blocker);

    void ShowScreen(ScreenType type, bool forced = false);
    void CloseScreen(int count);
    // Closes `dialog` wherever it is in the stack, and with `withScreenBeneath` the entry beneath it too.
    void CloseDialog(ScreenType dialog, bool withScreenBeneath);
    void OpenLastVisited();
    void BlockCurrentScreen(bool block, bool displayBlocker);
    bool isDisplayingScreen(ScreenType type, bool onTopOnly) const;
    static bool IsDialog(ScreenType type) { return UI::IsDialog(type); }
    ScreenBase* GetScreenRef(ScreenType type) const;
    // The latest closed full screen, or the current screen when the history is empty.
    ScreenType lastScreen() const;
    void LockAndroidBackButton(double seconds);
    ScreenType currentScreen() const { return m_currentScreen; }
    bool isBackButtonLocked() const { return m_isBackButtonLocked; }
    ScreenBase* headerScreen() const;

    // The one rule of which navigations show an interstitial first.
    static bool AsksForInterstitial(ScreenTransition transition);
    // Runs `next` after the interstitial that `transition` asks for (with whether one was shown), or at once
    // with false when it asks for none. `next` runs at most once, and not after the manager is gone.
    void Navigate(ScreenTransition transition, std::function<void(bool)> next);
    // A change of full screen: after the transition's interstitial, `prepare`, then close the top entry and
    // show `next`.
    void ChangeScreen(ScreenType next, ScreenTransition transition = ScreenTransition::Plain,
                      std::function<void(bool)> prepare = {});

    // One press of the back key as the poller handles it; true when the screen on top took it.
    bool HandleBackKey();
    // A show or hide animation of a screen, a dialog or the header is still running.
    bool IsInTransition() const;

    // Bottom to top.
    const std::vector<ScreenType>& ActiveScreens() const { return m_activeScreens; }
    // Oldest first; the latest closed full screen is last.
    const std::vector<ScreenType>& ScreensHistory() const { return m_screensHistory; }
    // In registration order.
    std::vector<ScreenType> RegisteredTypes() const;
    // The registered name ("MainMenu"), or the number of an unregistered type.
    std::string NameOf(ScreenType type) const;

    // Raised by ShowScreen with the previous and the next screen (the runtime's screen-change event).
    Platform::Event<ScreenType, ScreenType>& OnScreenChanged() const;

protected:
    void Awake() override;
    void Start() override;

private:
    struct Entry {
        ScreenType type;
        std::string name;
        Platform::Handle<ScreenBase> screen;
    };

    void EnsureStarted();
    const Entry* Find(ScreenType type) const;
    void CloseEntryAt(std::size_t index);
    Platform::Routine I_ProcessBackButton();
    Platform::Routine I_BackButtonLock(double seconds);
    void Breadcrumb(std::string_view text) const;

    Services m_services;
    std::vector<Entry> m_screensdb;
    Platform::Handle<ScreenBase> m_headerScreen;
    Platform::Handle<BlockerScreen> m_blockerScreen;
    std::vector<ScreenType> m_activeScreens;
    std::vector<ScreenType> m_screensHistory;
    ScreenType m_currentScreen = ScreenType::None;
    bool m_isBackButtonLocked = false;
    bool m_started = false;
    Platform::RoutineHandle m_backButtonLockHandle;
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace Torvane::UI
