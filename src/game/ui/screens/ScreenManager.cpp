/*
 * Keeps the stack of open screens and dialogs, moves between them and passes the back key to the
 * one on top. Screens are registered first; Start, or an earlier ShowScreen, then initialises them
 * once. ShowScreen pushes onto m_activeScreens and CloseScreen pops from it, while closed full
 * screens are noted in m_screensHistory for OpenLastVisited. ChangeScreen joins closing and
 * showing behind Navigate, which may first ask the ad gate for an interstitial. Closing also locks
 * the back key for a while.
 */
#include "game/ui/screens/ScreenManager.h"

#include "game/ui/ScreenChanges.h"
#include "game/ui/screens/BlockerScreen.h"
#include "game/ui/screens/IBackButtonHolder.h"
#include "game/ui/screens/ScreenBase.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerInput.h"

#include <algorithm>
#include <fmt/format.h>

namespace Torvane::UI {

namespace {

bool PlatformBackKeyDown() {
    const Platform::PointerInput* input = Platform::PointerInput::Current();
    return input != nullptr && input->BackKeyDown();
}

} // namespace

ScreenManager::ScreenManager() : ScreenManager(Services{}) {}

// The back key source and the ad gate are called without a null check later, so both get a default
// here; the breadcrumb may stay unset.
ScreenManager::ScreenManager(Services services) : m_services(std::move(services)) {
    if (!m_services.backKeyDown) m_services.backKeyDown = PlatformBackKeyDown;
    if (!m_services.ads) m_services.ads = std::make_shared<NoAdsGate>();
}

void ScreenManager::Awake() {
    RegisterSingleton();
}

void ScreenManager::Start() {
    EnsureStarted();
    StartRoutine(I_ProcessBackButton(), "I_ProcessBackButton");
}

void ScreenManager::EnsureStarted() {
    if (m_started) return;
    // Set before the loop, so that a ShowScreen called from some Init does not start everything
    // again. A screen registered after this point gets no Init.
    m_started = true;
    for (const Entry& entry : m_screensdb)
        if (ScreenBase* screen = entry.screen.Get()) screen->Init();
    if (ScreenBase* header = m_headerScreen.Get()) header->Init();
    if (BlockerScreen* blocker = m_blockerScreen.Get()) {
        blocker->Init();
        blocker->Display(false, true);
    }
    if (ScreenBase* header = m_headerScreen.Get()) header->Display(true, true);
}

// The first registration of a type wins; a second one is logged and dropped.
void ScreenManager::RegisterScreen(ScreenType type, std::string name, ScreenBase& screen) {
    if (type == ScreenType::None || Find(type) != nullptr) {
        Platform::Log::Warning(fmt::format("[ScreenManager] {} is registered already or cannot be", name));
        return;
    }
    m_screensdb.push_back({type, std::move(name), Platform::Handle<ScreenBase>::From(screen)});
}

void ScreenManager::SetHeader(ScreenBase& header) {
    m_headerScreen = Platform::Handle<ScreenBase>::From(header);
}

void ScreenManager::SetBlocker(BlockerScreen& blocker) {
    m_blockerScreen = Platform::Handle<BlockerScreen>::From(blocker);
}

ScreenBase* ScreenManager::headerScreen() const {
    return m_headerScreen.Get();
}

const ScreenManager::Entry* ScreenManager::Find(ScreenType type) const {
    for (const Entry& entry : m_screensdb)
        if (entry.type == type) return &entry;
    return nullptr;
}

// Null both for a type that was not registered and for a registered screen whose object is gone.
ScreenBase* ScreenManager::GetScreenRef(ScreenType type) const {
    const Entry* entry = Find(type);
    return entry != nullptr ? entry->screen.Get() : nullptr;
}

std::vector<ScreenType> ScreenManager::RegisteredTypes() const {
    std::vector<ScreenType> types;
    types.reserve(m_screensdb.size());
    for (const Entry& entry : m_screensdb) types.push_back(entry.type);
    return types;
}

std::string ScreenManager::NameOf(ScreenType type) const {
    if (const Entry* entry = Find(type)) return entry->name;
    if (type == ScreenType::None) return "None";
    return std::to_string(static_cast<int>(type));
}

Platform::Event<ScreenType, ScreenType>& ScreenManager::OnScreenChanged() const {
    return ScreenChanges::Of(GetRuntime()).OnScreenChanged;
}

void ScreenManager::Breadcrumb(std::string_view text) const {
    Platform::Log::Debug(text);
    if (m_services.breadcrumb) m_services.breadcrumb(text);
}

void ScreenManager::ShowScreen(ScreenType type, bool forced) {
    EnsureStarted();
    ScreenBase* screen = GetScreenRef(type);
    if (type == ScreenType::None || screen == nullptr) {
        Platform::Log::Info(
            fmt::format("[ScreenManager] ShowScreen({}) ignored: not a registered screen", NameOf(type)));
        return;
    }
    if (std::find(m_activeScreens.begin(), m_activeScreens.end(), type) != m_activeScreens.end()) {
        Platform::Log::Info(
            fmt::format("[ScreenManager] ShowScreen({}) ignored: already open", NameOf(type)));
        return;
    }
    Breadcrumb(fmt::format("[ScreenManager] MOVE TO = {}", NameOf(type)));
    const ScreenType previous = m_currentScreen;
    // The stack and the current type are updated before Display, so a Refresh inside it already
    // finds this screen open and on top. The size used for the sort order counts the new entry: a
    // dialog over one screen gets SORT_DIALOG + 2.
    m_activeScreens.push_back(type);
    m_currentScreen = type;
    // A dialog opened later is drawn over the ones beneath it.
    if (Platform::Canvas* canvas = screen->canvas())
        canvas->SetSortOrder(screen->displayType() == ScreenDisplayType::Modal
                                 ? SORT_DIALOG + static_cast<int>(m_activeScreens.size())
                                 : SORT_FULL_SCREEN);
    screen->Display(true, forced);
    // ChangeScreen closes the old screen before this runs, so that entry is dropped as well and
    // OpenLastVisited has nothing to return to from the menu.
    if (type == ScreenType::MainMenu) m_screensHistory.clear();
    OnScreenChanged().Raise(previous, type);
}

// Needs a valid index and leaves m_currentScreen alone, which is the caller's task. An entry whose
// screen is gone is still removed, and dialogs leave no history.
void ScreenManager::CloseEntryAt(std::size_t index) {
    const ScreenType type = m_activeScreens[index];
    ScreenBase* screen = GetScreenRef(type);
    if (screen != nullptr) {
        screen->Display(false, false);
        if (screen->displayType() == ScreenDisplayType::Full)
            m_screensHistory.push_back(screen->screenType());
    }
    m_activeScreens.erase(m_activeScreens.begin() + static_cast<std::ptrdiff_t>(index));
}

// Closes from the top down and refreshes each screen it uncovers, even one that the next round
// closes. With three entries and a count of 2, the middle one is refreshed and then closed, and
// the bottom one ends on top.
void ScreenManager::CloseScreen(int count) {
    if (m_activeScreens.empty() || count < 1) {
        Platform::Log::Info(fmt::format("[ScreenManager] CloseScreen({}) ignored: nothing to close", count));
        return;
    }
    LockAndroidBackButton(CLOSE_BACK_LOCK_TIME);
    for (int i = 0; i < count && !m_activeScreens.empty(); ++i) {
        CloseEntryAt(m_activeScreens.size() - 1);
        // With the stack empty, m_currentScreen keeps the type just closed, so the next ShowScreen
        // can report it as the previous screen.
        if (m_activeScreens.empty()) break;
        m_currentScreen = m_activeScreens.back();
        if (ScreenBase* top = GetScreenRef(m_currentScreen)) top->Refresh();
    }
}

void ScreenManager::CloseDialog(ScreenType dialog, bool withScreenBeneath) {
    const auto found = std::find(m_activeScreens.begin(), m_activeScreens.end(), dialog);
    if (found == m_activeScreens.end()) {
        Platform::Log::Info(
            fmt::format("[ScreenManager] Close of {} ignored: it is not open", NameOf(dialog)));
        return;
    }
    const auto index = static_cast<std::size_t>(found - m_activeScreens.begin());
    if (index + 1 == m_activeScreens.size()) {
        CloseScreen(withScreenBeneath ? 2 : 1);
        return;
    }
    // Covered by another dialog: only this one (and the entry beneath it) goes; the top stays on top.
    LockAndroidBackButton(CLOSE_BACK_LOCK_TIME);
    CloseEntryAt(index);
    // Erasing at index moves only the later entries, so index - 1 still names the one beneath. The
    // top has not changed, so nothing is refreshed.
    if (withScreenBeneath && index > 0) CloseEntryAt(index - 1);
}

// The last history entry is the screen closed most recently, and the one before it is opened.
// After first, second and third have been closed in turn, this shows the second. Both entries are
// removed, as a full screen is noted again when it closes.
void ScreenManager::OpenLastVisited() {
    if (m_screensHistory.size() < 2) {
        Platform::Log::Info("[ScreenManager] OpenLastVisited ignored: no earlier screen");
        return;
    }
    m_screensHistory.pop_back();
    const ScreenType previous = m_screensHistory.back();
    m_screensHistory.pop_back();
    ShowScreen(previous, false);
}

void ScreenManager::BlockCurrentScreen(bool block, bool displayBlocker) {
    if (!m_activeScreens.empty()) {
        // Only the top entry's input is switched. Unblocking hides the blocker whatever
        // displayBlocker says, and with no screen open a block can still show it.
        if (ScreenBase* top = GetScreenRef(m_activeScreens.back())) top->EnableInteraction(!block);
        if (!block) displayBlocker = false;
    } else if (!block) {
        displayBlocker = false;
    }
    if (BlockerScreen* blocker = m_blockerScreen.Get()) blocker->Display(displayBlocker, false);
}

bool ScreenManager::isDisplayingScreen(ScreenType type, bool onTopOnly) const {
    const bool open =
        std::find(m_activeScreens.begin(), m_activeScreens.end(), type) != m_activeScreens.end();
    // The current type alone is not enough, as it outlives its screen when the stack runs empty.
    return open && (!onTopOnly || m_currentScreen == type);
}

ScreenType ScreenManager::lastScreen() const {
    return m_screensHistory.empty() ? m_currentScreen : m_screensHistory.back();
}

void ScreenManager::LockAndroidBackButton(double seconds) {
    // The older lock has to go, or its end would release the new one early: a lock of 1 second
    // renewed after 0.6 would open at 1.0 instead of 1.6.
    if (m_isBackButtonLocked && m_backButtonLockHandle.IsRunning()) m_backButtonLockHandle.Kill();
    m_backButtonLockHandle = StartRoutine(I_BackButtonLock(seconds), "I_BackButtonLock");
}

Platform::Routine ScreenManager::I_BackButtonLock(double seconds) {
    m_isBackButtonLocked = true;
    co_await Platform::WaitForSeconds{seconds};
    m_isBackButtonLocked = false;
}

// Looks at the registered screens, open or closing; the header and the blocker do not count.
bool ScreenManager::IsInTransition() const {
    for (const Entry& entry : m_screensdb)
        if (const ScreenBase* screen = entry.screen.Get(); screen != nullptr && screen->IsAnimating())
            return true;
    return false;
}

// True means that a screen has acted on the key, and the polling routine pauses only then.
bool ScreenManager::HandleBackKey() {
    if (m_isBackButtonLocked) {
        Platform::Log::Info("[ScreenManager] Back key ignored: input is locked after a close");
        return false;
    }
    if (IsInTransition()) {
        Platform::Log::Info("[ScreenManager] Back key ignored: a screen is changing");
        return false;
    }
    ScreenBase* screen = GetScreenRef(m_currentScreen);
    if (screen == nullptr || !isDisplayingScreen(screen->screenType(), true)) return false;
    auto* holder = dynamic_cast<IBackButtonHolder*>(screen);
    if (holder == nullptr) return false;
    holder->ScreenGoBack();
    return true;
}

// Both branches suspend the routine; without that the endless loop would never hand control back.
Platform::Routine ScreenManager::I_ProcessBackButton() {
    for (;;) {
        if (m_services.backKeyDown() && HandleBackKey())
            co_await Platform::WaitForSeconds{BACK_KEY_REPEAT_TIME};
        else
            co_await Platform::NextFrame{};
    }
}

bool ScreenManager::AsksForInterstitial(ScreenTransition transition) {
    switch (transition) {
    case ScreenTransition::EnterGame:
    case ScreenTransition::LeaveGame:
    case ScreenTransition::ResetGame:
    case ScreenTransition::PuzzleDialog:
    case ScreenTransition::GameFinished: return true;
    case ScreenTransition::Plain:
    case ScreenTransition::StartLesson: return false;
    }
    return false;
}

// A transition without an interstitial runs its step within this call, with false; otherwise the
// step waits for the gate's answer.
void ScreenManager::Navigate(ScreenTransition transition, std::function<void(bool)> next) {
    if (!next) next = [](bool) {};
    if (!AsksForInterstitial(transition)) {
        next(false);
        return;
    }
    // The gate may answer late, twice, or after the scene is gone: the step runs once, while we live.
    auto once = std::make_shared<std::function<void(bool)>>(std::move(next));
    // A weak pointer, so that a waiting answer does not itself keep m_lifetime from expiring.
    std::weak_ptr<int> alive = m_lifetime;
    m_services.ads->Show_Interstitial([once, alive](bool shown) {
        if (alive.expired() || !*once) return;
        // The step is taken out and the shared slot emptied before it runs, so a second answer
        // arriving during the step finds nothing to call.
        auto step = std::move(*once);
        *once = nullptr;
        step(shown);
    });
}

void ScreenManager::ChangeScreen(ScreenType next, ScreenTransition transition,
                                 std::function<void(bool)> prepare) {
    // A screen that is not built yet: say so and stay where we are, rather than close into nothing.
    if (GetScreenRef(next) == nullptr) {
        ShowScreen(next, false);
        return;
    }
    Navigate(transition, [this, next, prepare = std::move(prepare)](bool shown) {
        // Runs after the gate's answer but before the close, while the old screen is still open.
        if (prepare) prepare(shown);
        // Only the top entry is closed. If the next screen lies directly beneath it, the close
        // uncovers and refreshes it, and ShowScreen then ignores the request as already open.
        CloseScreen(1);
        ShowScreen(next, false);
    });
}

} // namespace Torvane::UI
