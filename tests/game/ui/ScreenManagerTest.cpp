/*
 * Runs a real screen manager in a headless runtime and checks the open stack, the history, the
 * current screen, the animations, the input blocker and the wait for interstitials. Each ScreenRig
 * builds a runtime, a manager, fake screens and an ad gate that holds its answer until a test
 * gives it. A test asks the manager for a change or presses the back key, advances simulated time,
 * then reads the manager's lists and the counters in the fakes. Time matters: a back press is
 * dropped while a screen is animating or the lock after a close is on, so tests let both end
 * before a press that should count.
 */
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/ScreenChanges.h"
#include "game/ui/screens/BlockerScreen.h"
#include "game/ui/screens/DialogBase.h"
#include "game/ui/screens/IBackButtonHolder.h"
#include "game/ui/screens/ScreenUnderlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Torvane;
using namespace Torvane::UI;
using Platform::LogCapture;

namespace {

// A screen without a canvas reads as off, the same as one whose canvas is disabled.
bool CanvasOn(const ScreenBase& screen) {
    const Platform::Canvas* canvas = screen.canvas();
    return canvas != nullptr && canvas->Enabled();
}
// Without a canvas group the result is -1, outside the 0 to 1 range of a fade, so a missing group
// fails a comparison with either end instead of passing as transparent.
float Alpha(const ScreenBase& screen) {
    const Platform::CanvasGroup* group = screen.canvasGroup();
    return group != nullptr ? group->Alpha() : -1.0f;
}
bool Interactable(const ScreenBase& screen) {
    const Platform::CanvasGroup* group = screen.canvasGroup();
    return group != nullptr && group->Interactable();
}
int SortOrder(const ScreenBase& screen) {
    const Platform::Canvas* canvas = screen.canvas();
    return canvas != nullptr ? canvas->SortOrder() : -1;
}
// Reads the x scale alone, on the panel rather than on the screen's root, because the panel is
// what grows when a dialog pops in. No panel gives -1.
float PanelScale(const ScreenBase& screen) {
    const Platform::RectTransform* panel = screen.screenObj();
    return panel != nullptr ? panel->GetTransform().LocalScale().x : -1.0f;
}
// Either missing link, the underlay or its canvas group, gives -1, so a dialog without an underlay
// cannot pass as one that has faded to 0.
float UnderlayAlpha(const DialogBase& dialog) {
    const ScreenUnderlay* underlay = dialog.screenUnderlay();
    const Platform::CanvasGroup* group = underlay != nullptr ? underlay->canvasGroup() : nullptr;
    return group != nullptr ? group->Alpha() : -1.0f;
}
// Does nothing for a dialog without an underlay. The tests therefore check the dialog's tap
// counter as well, which shows that the tap arrived.
void TapUnderlay(DialogBase& dialog) {
    if (ScreenUnderlay* underlay = dialog.screenUnderlay()) underlay->InvokeTap();
}

// A full screen that counts its refreshes; the back-key ones go back like the settings screen does.
class FakeScreen final : public ScreenBase, public IBackButtonHolder {
public:
    FakeScreen(ScreenContext context, ScreenType type) : ScreenBase(std::move(context)), m_type(type) {}
    ScreenType screenType() const override { return m_type; }
    void Refresh() override { ++refreshes; }
    void ScreenGoBack() override {
        ++backs;
        // The close must come first. It puts this screen into the history, and OpenLastVisited
        // reopens the entry before the newest. With the menu in the history and settings open, the
        // close gives menu, settings, and the next call reopens the menu. With a single entry
        // after the close nothing reopens.
        Screens()->CloseScreen(1);
        Screens()->OpenLastVisited();
    }
    int refreshes = 0;
    int backs = 0;

private:
    ScreenType m_type;
};

// A screen without back-key handling, like the main menu.
class FakePlainScreen final : public ScreenBase {
public:
    FakePlainScreen(ScreenContext context, ScreenType type) : ScreenBase(std::move(context)), m_type(type) {}
    ScreenType screenType() const override { return m_type; }
    void Refresh() override { ++refreshes; }
    int refreshes = 0;

private:
    ScreenType m_type;
};

// A dialog whose reaction to an underlay tap is chosen at construction. Going back closes this
// dialog itself, wherever it lies in the stack, and reopens nothing from the history, unlike
// FakeScreen.
class FakeDialog final : public DialogBase, public IBackButtonHolder {
public:
    FakeDialog(ScreenContext context, ScreenType type, bool closesOnTap)
        : DialogBase(std::move(context)), m_type(type), m_closesOnTap(closesOnTap) {}
    ScreenType screenType() const override { return m_type; }
    bool HideOnTapUnderlay() const override { return m_closesOnTap; }
    // Counts the tap whether or not the dialog closes on it, so a test can tell a tap that was
    // delivered and left the dialog open from one that got lost.
    void OnUnderlayTap() override { ++taps; }
    void Refresh() override { ++refreshes; }
    void ScreenGoBack() override { CloseDialog(false); }
    int taps = 0;
    int refreshes = 0;

private:
    ScreenType m_type;
    bool m_closesOnTap;
};

// Answers when the test says so, like an interstitial that plays for a while.
class LateAdGate final : public IAdGate {
public:
    // Keeps the callback without running it, so the navigation stays suspended until the test
    // calls pending. A second request replaces the first callback, which is then lost unless the
    // test copied it.
    void Show_Interstitial(std::function<void(bool)> closeAction) override {
        ++asked;
        pending = std::move(closeAction);
    }
    int asked = 0;
    // Empty until the first request; calling it before then throws std::bad_function_call.
    std::function<void(bool)> pending;
};

// A screen manager with fake screens and dialogs on its own headless runtime.
struct ScreenRig {
    // The order matters: the services are filled before they are moved into the manager, and the
    // manager exists before the screens that point to it. The lambdas capture this rig by address,
    // so a rig must stay where it was built.
    ScreenRig() {
        Platform::Scene& scene = m_harness.ActiveScene();
        ScreenManager::Services services;
        // The manager reads the key through this function, so setting m_backKey is all a test does
        // to hold the key down or let it go.
        services.backKeyDown = [this] { return m_backKey; };
        services.ads = m_ads;
        // Copies the text into a string, because a string_view need not stay valid after the call.
        services.breadcrumb = [this](std::string_view text) { m_breadcrumbs.emplace_back(text); };
        m_manager = &scene.CreateObject("ScreenManager").AddComponent<ScreenManager>(std::move(services));
        ScreenContext context;
        // Set before any screen is created: each fake takes the context by value, so a pointer
        // filled in later would not reach it.
        context.screens = m_manager;
        for (ScreenType type : {ScreenType::Game, ScreenType::Settings, ScreenType::GameView})
            Register(ScreenBase::Create<FakeScreen>(scene.CreateObject("screen"), 100, context, type));
        Register(ScreenBase::Create<FakePlainScreen>(scene.CreateObject("menu"), 100, context,
                                                     ScreenType::MainMenu));
        // These dialogs close on an underlay tap, the promotion dialog below does not.
        // NoInternetDialog is left unregistered, which the tests of ignored requests depend on.
        for (ScreenType type : {ScreenType::ExitGameDialog, ScreenType::ResetGameDialog})
            Register(ScreenBase::Create<FakeDialog>(scene.CreateObject("dialog"), 200, context, type, true));
        Register(ScreenBase::Create<FakeDialog>(scene.CreateObject("dialog"), 200, context,
                                                ScreenType::PromotionDialog, false));
        // The blocker goes to the manager through SetBlocker and not through Register, so it has
        // no screen type to open and takes no place in the stack.
        m_blocker = &ScreenBase::Create<BlockerScreen>(scene.CreateObject("blocker"), 1000, context);
        m_manager->SetBlocker(*m_blocker);
        m_harness.Step();
    }

    // The name is the number of the type as text, which keeps the names distinct without a table
    // of them.
    void Register(ScreenBase& screen) {
        m_manager->RegisterScreen(screen.screenType(), std::to_string(static_cast<int>(screen.screenType())),
                                  screen);
    }
    // The cast gives null both for a type that is not registered and for a screen of another
    // class, such as asking for the main menu as a FakeScreen. Throwing ends the test there
    // instead of letting it use a null reference.
    template <class T>
    T& Screen(ScreenType type) {
        T* screen = dynamic_cast<T*>(m_manager->GetScreenRef(type));
        if (screen == nullptr) throw std::logic_error("no such screen");
        return *screen;
    }
    // Holds the key down for exactly one frame. Whether the manager acts on it depends on the lock
    // and the running animations, so callers that want a reaction run time first.
    void PressBack() {
        m_backKey = true;
        m_harness.Step();
        m_backKey = false;
    }

    Platform::HeadlessHarness m_harness;
    std::shared_ptr<LateAdGate> m_ads = std::make_shared<LateAdGate>();
    ScreenManager* m_manager = nullptr;
    BlockerScreen* m_blocker = nullptr;
    bool m_backKey = false;
    std::vector<std::string> m_breadcrumbs;
};

// GoogleTest builds a new fixture for each test, so the stack, the history, the counters and the
// lock start fresh in each one.
class ScreenManagerTest : public ::testing::Test, public ScreenRig {};

// ---- The stack, the history and the current screen ----

enum class Op { Show, Close, Back, LastVisited, Wait };

// One action of a sequence. Show reads type and Close reads count; the other operations use
// neither and keep the defaults.
struct Step {
    Op op;
    ScreenType type = ScreenType::None;
    int count = 0;
};

// A sequence and the state expected after its last step. The stack is listed from the bottom up,
// so the last entry is the screen on top.
struct StackCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<ScreenType> stack;
    std::vector<ScreenType> history;
    // Kept apart from the stack because it outlives it: after Show(Settings) and Close(1) the
    // stack is empty, yet the current screen is still Settings.
    ScreenType current;
};

Step Show(ScreenType type) {
    return {Op::Show, type};
}
// Takes count entries off the top, dialogs included. A count above the size of the stack is
// allowed.
Step Close(int count) {
    return {Op::Close, ScreenType::None, count};
}
Step Back() {
    return {Op::Back};
}
Step LastVisited() {
    return {Op::LastVisited};
}
// Long enough for the back-key lock and the screen animations to end.
Step Wait() {
    return {Op::Wait};
}

TEST(ScreenStackTest, SequencesGiveTheStackHistoryAndCurrentScreen) {
    using enum ScreenType;
    // Only full screens enter the history. With the game and the reset dialog open, Close(5)
    // removes both, records the game alone and leaves the game as the current screen. Reopening a
    // last visited screen uses up its entry and the one after it: game, game view becomes an empty
    // history with the game open.
    const std::vector<StackCase> cases = {
        {"menu, then settings and back to the menu",
         {Show(MainMenu), Wait(), Close(1), Show(Settings), Wait(), Back(), Wait()},
         {MainMenu},
         {},
         MainMenu},
        {"a back key inside the close lock is dropped",
         {Show(MainMenu), Wait(), Close(1), Show(Settings), Back()},
         {Settings},
         {MainMenu},
         Settings},
        {"a back key during the show animation is dropped",
         {Show(Settings), Back()},
         {Settings},
         {},
         Settings},
        {"closing a dialog and its screen: only the screen enters the history",
         {Show(Game), Show(ExitGameDialog), Close(2)},
         {},
         {Game},
         Game},
        {"a count larger than the stack closes what there is",
         {Show(Game), Show(ResetGameDialog), Close(5)},
         {},
         {Game},
         Game},
        {"the back key of a dialog closes only the dialog",
         {Show(Game), Show(ExitGameDialog), Wait(), Back(), Wait()},
         {Game},
         {},
         Game},
        {"a screen without back-key handling ignores the key",
         {Show(MainMenu), Wait(), Back(), Wait()},
         {MainMenu},
         {},
         MainMenu},
        {"with an empty stack the back key does nothing",
         {Show(Settings), Close(1), Wait(), Back()},
         {},
         {Settings},
         Settings},
        {"showing the main menu empties the history",
         {Show(Game), Close(1), Show(GameView), Close(1), Show(MainMenu)},
         {MainMenu},
         {},
         MainMenu},
        {"last visited needs two entries of history",
         {Show(Settings), Close(1), LastVisited()},
         {},
         {Settings},
         Settings},
        {"last visited reopens the screen before the one just closed",
         {Show(Game), Close(1), Show(GameView), Close(1), LastVisited()},
         {Game},
         {},
         Game},
        {"unregistered, none and already open are ignored",
         {Show(Game), Show(NoInternetDialog), Show(None), Show(Game)},
         {Game},
         {},
         Game},
        {"a close of an empty stack is ignored",
         {Close(1), Show(MainMenu), Close(1), Close(1)},
         {},
         {MainMenu},
         MainMenu},
        {"dialogs stack in the order they were opened",
         {Show(Game), Show(ExitGameDialog), Show(ResetGameDialog), Close(1)},
         {Game, ExitGameDialog},
         {},
         ExitGameDialog},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each row, so that no history, lock or unfinished animation of one row
        // reaches the next.
        ScreenRig fresh;
        // The switch is the whole body of the loop, so each break leaves the switch and the loop
        // goes on to the next step.
        for (const Step& step : c.steps) switch (step.op) {
            case Op::Show: fresh.m_manager->ShowScreen(step.type); break;
            case Op::Close: fresh.m_manager->CloseScreen(step.count); break;
            case Op::Back: fresh.PressBack(); break;
            case Op::LastVisited: fresh.m_manager->OpenLastVisited(); break;
            case Op::Wait: fresh.m_harness.RunFor(0.5); break;
            }
        EXPECT_EQ(fresh.m_manager->ActiveScreens(), c.stack);
        EXPECT_EQ(fresh.m_manager->ScreensHistory(), c.history);
        EXPECT_EQ(fresh.m_manager->currentScreen(), c.current);
    }
}

// The second show of the game is ignored because it is already open, and the close raises nothing.
// The change to the menu still names the game as the previous screen, although the stack is empty
// by then.
TEST_F(ScreenManagerTest, ShowingRaisesTheChangeOnceWithThePreviousScreen) {
    std::vector<std::pair<ScreenType, ScreenType>> changes;
    // The handler writes into changes by reference. The handle is declared after that vector and
    // so is destroyed before it.
    auto listening = ScreenChanges::Current().OnScreenChanged.Subscribe(
        [&](ScreenType from, ScreenType to) { changes.emplace_back(from, to); });
    m_manager->ShowScreen(ScreenType::Game);
    m_manager->ShowScreen(ScreenType::Game);
    m_manager->CloseScreen(1);
    m_manager->ShowScreen(ScreenType::MainMenu);
    const std::vector<std::pair<ScreenType, ScreenType>> expected = {
        {ScreenType::None, ScreenType::Game}, {ScreenType::Game, ScreenType::MainMenu}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(m_breadcrumbs,
              (std::vector<std::string>{"[ScreenManager] MOVE TO = 0", "[ScreenManager] MOVE TO = 1"}));
}

TEST_F(ScreenManagerTest, BadRequestsLeaveOneLogLineEach) {
    LogCapture log;
    m_manager->ShowScreen(ScreenType::NoInternetDialog);
    m_manager->CloseScreen(1);
    EXPECT_EQ(log.Count("[ScreenManager] ShowScreen(1000) ignored"), 1);
    EXPECT_EQ(log.Count("[ScreenManager] CloseScreen(1) ignored"), 1);
    m_manager->ShowScreen(ScreenType::Settings);
    // Settings was shown in this same frame and is still fading in, so the press is refused as a
    // screen change, not because of the lock.
    PressBack();
    EXPECT_EQ(log.Count("[ScreenManager] Back key ignored: a screen is changing"), 1);
    m_harness.RunFor(0.5);
    m_manager->CloseScreen(1);
    // The close just before starts the lock, and 0.1 later it is still on. Showing settings then
    // adds a running animation. Both reasons to refuse the key hold at the next press, and the log
    // must name the lock.
    m_manager->ShowScreen(ScreenType::MainMenu);
    m_harness.RunFor(0.1);
    EXPECT_TRUE(m_manager->isBackButtonLocked());
    m_manager->ShowScreen(ScreenType::Settings);
    PressBack();
    EXPECT_EQ(log.Count("[ScreenManager] Back key ignored: input is locked"), 1);
}

TEST_F(ScreenManagerTest, AHeldBackKeyActsAtMostOncePerRest) {
    // Game and game view both open (the game beneath), so that each back press has somewhere to go.
    m_manager->ShowScreen(ScreenType::Game);
    m_manager->ShowScreen(ScreenType::GameView);
    m_harness.RunFor(0.5);
    auto& view = Screen<FakeScreen>(ScreenType::GameView);
    auto& game = Screen<FakeScreen>(ScreenType::Game);
    // The key stays down over many frames. The first one makes the game view close itself, which
    // leaves the game on top; the game may react only when the rest is over, somewhere between 0.2
    // and 0.5 after the press.
    m_backKey = true;
    m_harness.RunFor(0.2);
    EXPECT_EQ(view.backs, 1);
    EXPECT_EQ(game.backs, 0) << "within the rest after the first press";
    m_harness.RunFor(0.3);
    m_backKey = false;
    EXPECT_EQ(game.backs, 1);
}

// ---- The show and hide animations ----

TEST_F(ScreenManagerTest, FullScreensFadeAndDialogsPop) {
    auto& settings = Screen<FakeScreen>(ScreenType::Settings);
    m_manager->ShowScreen(ScreenType::Settings);
    EXPECT_EQ(settings.refreshes, 1) << "refresh runs at once, before the fade";
    EXPECT_TRUE(CanvasOn(settings));
    EXPECT_FLOAT_EQ(Alpha(settings), 0.0f);
    // Samples the fade in the middle and again at 0.25 in total, so the show animation has to last
    // longer than 0.1 and be finished by 0.25.
    m_harness.RunFor(0.1);
    EXPECT_GT(Alpha(settings), 0.0f);
    EXPECT_LT(Alpha(settings), 1.0f);
    m_harness.RunFor(0.15);
    EXPECT_FLOAT_EQ(Alpha(settings), 1.0f);

    auto& dialog = Screen<FakeDialog>(ScreenType::ExitGameDialog);
    m_manager->ShowScreen(ScreenType::ExitGameDialog);
    EXPECT_FLOAT_EQ(PanelScale(dialog), SCREEN_POPUP_MIN_SCALE);
    m_harness.RunFor(0.25);
    EXPECT_FLOAT_EQ(PanelScale(dialog), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(dialog), 1.0f);
    EXPECT_FLOAT_EQ(UnderlayAlpha(dialog), 1.0f);
    // The dialog must be drawn above the full screen it covers, which stays open beneath it.
    EXPECT_GT(SortOrder(dialog), SortOrder(settings));

    m_manager->CloseScreen(1);
    EXPECT_EQ(settings.refreshes, 2) << "uncovered";
    EXPECT_FALSE(Interactable(dialog)) << "input goes at once";
    EXPECT_TRUE(CanvasOn(dialog)) << "the canvas stays until the fade ends";
    m_harness.RunFor(0.35);
    EXPECT_FALSE(CanvasOn(dialog));
    EXPECT_FLOAT_EQ(UnderlayAlpha(dialog), 0.0f);
}

TEST_F(ScreenManagerTest, AShowDuringTheHideKeepsTheScreenUp) {
    auto& game = Screen<FakeScreen>(ScreenType::Game);
    m_manager->ShowScreen(ScreenType::Game);
    m_harness.RunFor(0.3);
    m_manager->CloseScreen(1);
    m_harness.RunFor(0.05);
    // The hide started 0.05 earlier is still running. If it were left to finish, its end would
    // switch the canvas off under a screen that is open again.
    m_manager->ShowScreen(ScreenType::Game);
    m_harness.RunFor(0.5);
    EXPECT_TRUE(CanvasOn(game));
    EXPECT_TRUE(game.isDisplaying());

    // A forced hide is immediate and starts no animation.
    game.Display(false, true);
    EXPECT_FALSE(CanvasOn(game));
    EXPECT_FALSE(game.IsAnimating());
}

// ---- Dialogs close only themselves ----

TEST_F(ScreenManagerTest, ADelayedCloseOfOneDialogLeavesTheOtherOpen) {
    m_manager->ShowScreen(ScreenType::Game);
    m_manager->ShowScreen(ScreenType::ExitGameDialog);
    m_manager->ShowScreen(ScreenType::ResetGameDialog);
    auto& exit = Screen<FakeDialog>(ScreenType::ExitGameDialog);
    int hidden = 0;
    auto listening = exit.OnDialogHide.Subscribe([&] { ++hidden; });
    // The exit dialog lies beneath the reset dialog here. Closing whatever is on top would remove
    // the wrong one, so the stack below must lose exactly the exit dialog.
    exit.CloseDialog(false);
    EXPECT_EQ(m_manager->ActiveScreens(),
              (std::vector<ScreenType>{ScreenType::Game, ScreenType::ResetGameDialog}));
    EXPECT_EQ(m_manager->currentScreen(), ScreenType::ResetGameDialog);
    EXPECT_EQ(hidden, 1);

    // A second close of the same dialog finds it gone: nothing happens, no event.
    LogCapture log;
    exit.CloseDialog(false);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(m_manager->ActiveScreens().size(), 2U);
    // The capture starts after the first close, so this one line comes from the second.
    EXPECT_EQ(log.Count("ignored"), 1);
}

TEST_F(ScreenManagerTest, TheUnderlayClosesOnlyDialogsThatAllowIt) {
    m_manager->ShowScreen(ScreenType::Game);
    m_manager->ShowScreen(ScreenType::PromotionDialog);
    auto& promotion = Screen<FakeDialog>(ScreenType::PromotionDialog);
    TapUnderlay(promotion);
    EXPECT_EQ(promotion.taps, 1);
    EXPECT_TRUE(m_manager->isDisplayingScreen(ScreenType::PromotionDialog, true));

    // Removes the promotion dialog, which the tap left open, so that the exit dialog lies directly
    // on the game and the final stack holds the game alone.
    m_manager->CloseScreen(1);
    m_manager->ShowScreen(ScreenType::ExitGameDialog);
    auto& exit = Screen<FakeDialog>(ScreenType::ExitGameDialog);
    // No time has passed since the show: a dialog that is still popping in accepts a tap on its
    // underlay, where a back key would be dropped.
    TapUnderlay(exit);
    EXPECT_EQ(exit.taps, 1);
    EXPECT_EQ(m_manager->ActiveScreens(), (std::vector<ScreenType>{ScreenType::Game}));
}

// ---- The blocker follows the state asked for ----

TEST_F(ScreenManagerTest, TheBlockerFollowsTheLastRequest) {
    m_manager->ShowScreen(ScreenType::Game);
    auto& game = Screen<FakeScreen>(ScreenType::Game);
    m_harness.RunFor(0.3);

    // A hide in the frame of the show.
    m_manager->BlockCurrentScreen(true, true);
    // Both requests arrive before a frame runs, so a show that takes effect late must not win over
    // the newer hide. The game has to get its input back too.
    m_manager->BlockCurrentScreen(false, true);
    m_harness.RunFor(0.5);
    EXPECT_FALSE(CanvasOn(*m_blocker));
    EXPECT_TRUE(Interactable(game));

    // A show during the hide fade.
    m_manager->BlockCurrentScreen(true, true);
    m_harness.RunFor(0.3);
    m_manager->BlockCurrentScreen(false, false);
    m_harness.RunFor(0.05);
    // Arrives 0.05 into the hide fade. The end of that fade must not take the blocker away or give
    // the game its input back.
    m_manager->BlockCurrentScreen(true, true);
    m_harness.RunFor(0.5);
    EXPECT_TRUE(m_blocker->isDisplaying());
    EXPECT_FALSE(Interactable(game));

    // Asking again for the state asked for starts nothing.
    m_blocker->Display(true, false);
    EXPECT_FALSE(m_blocker->IsAnimating());
}

// ---- The navigation rules ----

TEST_F(ScreenManagerTest, GameTransitionsWaitForTheInterstitialLessonsDoNot) {
    m_manager->ShowScreen(ScreenType::MainMenu);
    bool shownSeen = false;
    m_manager->ChangeScreen(ScreenType::Game, ScreenTransition::EnterGame,
                            [&](bool shown) { shownSeen = shown; });
    EXPECT_EQ(m_ads->asked, 1);
    EXPECT_EQ(m_manager->currentScreen(), ScreenType::MainMenu) << "nothing moves while the ad plays";
    // A copy, so the callable stays whole even if running it led to another request that replaced
    // pending.
    auto close = m_ads->pending;
    close(true);
    // The second answer must do nothing: the stack and the history below are those of a single
    // navigation, with one menu entry.
    close(true);
    EXPECT_TRUE(shownSeen);
    EXPECT_EQ(m_manager->ActiveScreens(), (std::vector<ScreenType>{ScreenType::Game}));
    EXPECT_EQ(m_manager->ScreensHistory(), (std::vector<ScreenType>{ScreenType::MainMenu}));

    // A lesson changes the screen at once, so the count of requests stays at 1 and the new screen
    // is current without any answer.
    m_manager->ChangeScreen(ScreenType::GameView, ScreenTransition::StartLesson);
    EXPECT_EQ(m_ads->asked, 1);
    EXPECT_EQ(m_manager->currentScreen(), ScreenType::GameView);

    for (ScreenTransition asks :
         {ScreenTransition::EnterGame, ScreenTransition::LeaveGame, ScreenTransition::ResetGame,
          ScreenTransition::PuzzleDialog, ScreenTransition::GameFinished})
        EXPECT_TRUE(ScreenManager::AsksForInterstitial(asks));
    EXPECT_FALSE(ScreenManager::AsksForInterstitial(ScreenTransition::Plain));
}

TEST(ScreenNavigationTest, ALateAdAnswerAfterTheSceneIsGoneRunsNothing) {
    std::function<void(bool)> close;
    // Declared outside the block because the callback refers to it and is called after the rig is
    // gone.
    bool ran = false;
    {
        ScreenRig other;
        other.m_manager->Navigate(ScreenTransition::LeaveGame, [&](bool) { ran = true; });
        // The copy outlives the rig and its scene. Called later, the callback has to notice that
        // its manager no longer exists and skip the action.
        close = other.m_ads->pending;
    }
    close(false);
    EXPECT_FALSE(ran);
}

} // namespace
