/*
 * Shows a window of the selected difficulty's puzzles on a fixed set of buttons and starts the one
 * tapped. Build creates the buttons once, locked and without a puzzle; each Display then runs
 * RefreshPuzzleData, which picks the window from the player's progress, unlocks puzzles up to the
 * limit and hands each button its puzzle through its PuzzleDataProvider. A tap knows only its grid
 * slot, so OnPuzzleTap reads the puzzle from that provider. Progress is saved only when a refresh
 * unlocked something.
 */
#include "game/ui/screens/puzzles/PuzzlesLevelSelectionScreen.h"

#include "game/data/containers/ABTest.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/containers/PlayerProgress.h"
#include "game/data/containers/PuzzlesData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/screens/GameScreenData.h"
#include "game/gameplay/puzzles/GamePuzzleCollection.h"
#include "game/gameplay/puzzles/PuzzleButton.h"
#include "game/gameplay/puzzles/PuzzleDataProvider.h"
#include "game/gameplay/puzzles/PuzzlesManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/screens/puzzles/PuzzleScreenParts.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>

namespace Torvane::UI {

namespace {

using Gameplay::Puzzles::PuzzleButton;
using Gameplay::Puzzles::PuzzleDataProvider;
using Gameplay::Puzzles::PuzzleDifficulty;
using Gameplay::Puzzles::PuzzlesManager;
using Gameplay::Puzzles::PuzzleState;

// The grid under the title, in design units.
constexpr float GRID_TOP = PuzzleScreenParts::CONTENT_TOP + Theme::Spacing::WIDE_GAP;
// Cells touch each other; the space between buttons comes from the cell being larger than the
// button, 290 against 230, which leaves 60 units between rows.
constexpr float CELL_HEIGHT = 290.0f;
constexpr float BUTTON_SIDE = 230.0f;
constexpr float ICON_SIDE = 110.0f;
// The most open (unlocked, not completed) puzzles the grid keeps in view.
constexpr int MAX_OPEN = 4;
// Completed puzzles in a row that move the window: the first run, then each further run.
constexpr int FIRST_RUN = 15;
constexpr int NEXT_RUN = 5;

// Without data the answer is false before the A/B test is read, so going back then leads to the
// difficulty choice.
bool LevelsFirst(const ScreenContext& context) {
    return context.data != nullptr &&
           Data::DataManager::abTestData().GetABTest(Data::ABTestId::Puzzles_DifficultyLevels).Group ==
               Data::ABGroup::B;
}

} // namespace

// Walks from position 0 and stops at the first puzzle not completed, so completed ones beyond a
// gap do not move the window. In a long collection, 15 completed puzzles end the first run at i =
// 14 and give start 9, which keeps the last six of them in view. Completing 16 to 19 leaves it at
// 9; the 20th gives 14 and the 25th gives 19.
int PuzzlesLevelSelectionScreen::WindowStart(int count, const std::function<PuzzleState(int)>& stateAt,
                                             int gridSize) {
    int start = 0;
    int run = 0;
    for (int i = 0; i < count && stateAt(i) == PuzzleState::Completed; ++i) {
        ++run;
        const int limit = i < FIRST_RUN ? FIRST_RUN : NEXT_RUN;
        if (run >= limit) {
            run = 0;
            // The upper bound keeps the last window full: 18 puzzles on a grid of 12 start at 6 at
            // most, not 9. A collection shorter than the grid makes that bound negative, and the
            // outer max turns it into 0.
            start = i < NEXT_RUN ? 0 : std::max(0, std::min(i - NEXT_RUN, count - gridSize));
        }
    }
    return start;
}

void PuzzlesLevelSelectionScreen::Build() {
    using namespace Theme;
    Platform::GameObject& column = FullScreenColumn(screenObj()->GetGameObject());
    Platform::Label& title = PuzzleScreenParts::BackAndTitle(Context(), column, [this] { ScreenGoBack(); });
    m_titleLevelLabel = Platform::Handle<Platform::Label>::From(title);

    Platform::GameObject& grid = Node(column, "m_puzzleButtons", TopBand(CELL_HEIGHT * GRID_ROWS, GRID_TOP));
    const Platform::Sprite normal = UiSprite("ui/controls/button_primary");
    const Platform::Sprite locked = UiSprite("ui/controls/panel");
    const Platform::Sprite lockIcon = UiSprite("ui/icons/lock");
    const Platform::Sprite finishedIcon = UiSprite("ui/icons/check");
    for (int j = 0; j < GRID_SIZE; ++j) {
        const Platform::RectLayoutSpec cell =
            PuzzleScreenParts::GridCell(j, GRID_COLUMNS, 0.0f, CELL_HEIGHT, 0.0f);
        // The holder stretches with the column's width while the button inside keeps its fixed
        // square size at the centre.
        Platform::GameObject& holder = Node(grid, fmt::format("Cell_{}", j + 1), cell);
        Platform::GameObject& object =
            Node(holder, fmt::format("PuzzleButton_{}", j + 1), At({0.5f, 0.5f}, {BUTTON_SIDE, BUTTON_SIDE}));
        Platform::Image& frame = object.AddComponent<Platform::Image>();
        frame.SetSprite(locked);
        Platform::Button& button = object.AddComponent<Platform::Button>();
        button.SetTargetGraphic(&frame);
        // The handler captures the slot, not a puzzle, because the same button stands for another
        // puzzle once the window moves.
        button.ev_OnClick
            .Subscribe([this, j] {
                Context().PlaySound(Audio::SoundType::Tap);
                OnPuzzleTap(j);
            })
            .Detach();
        // Added before the PuzzleButton is set up, since setDataProvider below looks it up on the
        // same object.
        object.AddComponent<PuzzleDataProvider>();
        Platform::Label& number = Text(object, "Number", {}, TextRole::SectionTitle, Fill(Spacing::UNIT));
        number.SetColor(Palette::TEXT_ON_ACCENT);
        number.SetEnabled(false);
        Platform::Image& icon = Icon(object, "Icon", "ui/icons/lock",
                                     At({0.5f, 0.5f}, {ICON_SIDE, ICON_SIDE}), Palette::TEXT_SECONDARY);
        icon.SetRaycastTarget(false);
        auto& puzzleButton = object.AddComponent<PuzzleButton>();
        puzzleButton.m_button = Platform::Handle<Platform::Button>::From(button);
        puzzleButton.m_icon = Platform::Handle<Platform::Image>::From(icon);
        puzzleButton.m_text = Platform::Handle<Platform::Label>::From(number);
        puzzleButton.m_btn_normal = normal;
        puzzleButton.m_btn_locked = locked;
        puzzleButton.m_icon_locked = lockIcon;
        puzzleButton.m_icon_finished = finishedIcon;
        puzzleButton.setDataProvider(object.GetComponent<PuzzleDataProvider>());
        // Stays untappable until RefreshPuzzleData gives the button a puzzle and a state.
        button.SetInteractable(false);
        m_puzzleButtons.push_back(Platform::Handle<PuzzleButton>::From(puzzleButton));
    }
}

// Answers null for an index outside the grid and for a button whose handle no longer resolves, so
// callers check the result.
PuzzleButton* PuzzlesLevelSelectionScreen::ButtonAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_puzzleButtons.size())) return nullptr;
    return m_puzzleButtons[static_cast<std::size_t>(index)].Get();
}

void PuzzlesLevelSelectionScreen::Display(bool display, bool forced) {
    ScreenBase::Display(display, forced);
    if (display) RefreshPuzzleData();
}

// Sets only the title; the buttons are brought up to date by Display. The mixed difficulty gets an
// empty title, and before Build there is no label to set.
void PuzzlesLevelSelectionScreen::Refresh() {
    Platform::Label* title = m_titleLevelLabel.Get();
    if (title == nullptr) return;
    const PuzzleDifficulty difficulty = PuzzlesManager::selectedDifficulty();
    title->SetText(difficulty == PuzzleDifficulty::Mixed
                       ? std::string()
                       : Localized(fmt::format("difficulty_name_{}_upper",
                                               PuzzlesManager::GetPuzzleDifficulyIndex(difficulty))));
}

void PuzzlesLevelSelectionScreen::ScreenGoBack() {
    ScreenManager* screens = Screens();
    if (screens == nullptr) return;
    screens->CloseScreen(1);
    // Group B returns straight to the main menu, and the others return to the difficulty choice.
    screens->ShowScreen(LevelsFirst(Context()) ? ScreenType::MainMenu
                                               : ScreenType::PuzzlesDifficultySelection);
}

void PuzzlesLevelSelectionScreen::RefreshPuzzleData() {
    const PuzzlesManager* manager = PuzzlesManager::Instance();
    if (manager == nullptr || Context().data == nullptr) return;
    const Gameplay::Puzzles::GamePuzzleCollection* collection = manager->GetCurrentCollection();
    if (collection == nullptr || collection->puzzles.empty()) return;
    const auto& puzzles = collection->puzzles;
    const int count = static_cast<int>(puzzles.size());
    const int grid = static_cast<int>(m_puzzleButtons.size());
    const PuzzleDifficulty difficulty = PuzzlesManager::selectedDifficulty();
    Data::PlayerProgress& progress = Data::DataManager::playerProgress();
    // Looked up by the puzzle's id: the progress list holds every collection's puzzles in the order met.
    const auto stateAt = [&](int position) {
        // A puzzle with no progress entry counts as locked, so a new player's grid starts out
        // fully locked and is opened by the loop below.
        const Data::PuzzleProgress* found =
            progress.GetPuzzleProgress(position, puzzles[static_cast<std::size_t>(position)].Id, difficulty);
        return found != nullptr ? found->state : PuzzleState::Locked;
    };

    const int start = WindowStart(count, stateAt, grid);
    // With 3 puzzles and start 0, three buttons are shown and the rest are hidden.
    const int shown = std::clamp(count - start, 0, grid);
    int completed = 0;
    int open = 0;
    // Both counts must be complete before anything is unlocked: an open puzzle late in the window
    // already uses up one of the four places.
    for (int j = 0; j < shown; ++j) {
        const PuzzleState state = stateAt(start + j);
        if (state == PuzzleState::Completed) ++completed;
        if (state == PuzzleState::Unlocked) ++open;
    }

    bool unlocked = false;
    for (int j = 0; j < grid; ++j) {
        PuzzleButton* button = ButtonAt(j);
        if (button == nullptr) continue;
        PuzzleDataProvider* provider = button->dataProvider();
        if (j >= shown) {
            // Past the end of a short collection: nothing to show and nothing a stale tap could start.
            button->ChangeState(PuzzleState::Locked);
            if (provider != nullptr) {
                provider->targetPuzzle = {};
                provider->levelNumber = 0;
            }
            button->GetGameObject().SetActive(false);
            continue;
        }
        const int position = start + j;
        const Gameplay::Puzzles::GamePuzzle& puzzle = puzzles[static_cast<std::size_t>(position)];
        PuzzleState state = stateAt(position);
        // Fills the open places in order of position. With nothing completed, the first four
        // puzzles open; completing one of them leaves three open, so the fifth opens on the next
        // refresh. When fewer than four puzzles remain, the limit drops to that number. A puzzle
        // with an empty Id stays locked, as progress is stored under the Id.
        if (state == PuzzleState::Locked && count - completed > 0 &&
            open < std::min(MAX_OPEN, count - completed) && !puzzle.Id.empty()) {
            progress.SetPuzzleProgress(puzzle.Id, PuzzleState::Unlocked, difficulty);
            // The local copy changes too, so the button is drawn open in this same pass.
            state = PuzzleState::Unlocked;
            ++open;
            unlocked = true;
        }
        // Brings back a button that an earlier, shorter collection had hidden.
        button->GetGameObject().SetActive(true);
        button->ChangeState(state);
        if (Platform::Label* number = button->tmp_text()) number->SetText(std::to_string(position + 1));
        if (provider != nullptr) {
            provider->targetPuzzle = puzzle;
            provider->levelNumber = position + 1;
        }
    }
    if (unlocked) {
        progress.Save();
        Data::DataManager::puzzlesData().Save();
    }
}

void PuzzlesLevelSelectionScreen::OnPuzzleTap(int index) {
    PuzzleButton* button = ButtonAt(index);
    PuzzleDataProvider* provider = button != nullptr ? button->dataProvider() : nullptr;
    // Only an unlocked puzzle starts: locked and completed ones are ignored, as is a slot whose
    // provider was cleared.
    if (provider == nullptr || !provider->targetPuzzle.IsValid() ||
        button->currentState() != PuzzleState::Unlocked)
        return;
    Context().Breadcrumb(
        fmt::format("Tap: Puzzle Level: {} Id: {}", provider->levelNumber, provider->targetPuzzle.Id));
    ScreenManager* screens = Screens();
    if (screens == nullptr) return;
    // The callback gets a handle instead of a pointer, so it can check that the provider still
    // exists when it finally runs.
    const auto chosen = Platform::Handle<PuzzleDataProvider>::From(*provider);
    // Navigate rather than ChangeScreen: the puzzle is selected even while the game screen is not built,
    // and the manager then says so and keeps this screen up.
    screens->Navigate(ScreenTransition::EnterGame, [this, screens, chosen](bool adShown) {
        // A reward offer is allowed on the game screen only if no ad was shown on the way in.
        if (Data::GameScreenData* game = Context().records.gameScreen)
            game->RewardOfferAllowedOnDisplay = !adShown;
        // The puzzle is selected before the game is started and before its screen is shown.
        if (const PuzzleDataProvider* target = chosen.Get()) target->SelectPuzzle();
        if (Context().startGame) Context().startGame();
        if (screens->GetScreenRef(ScreenType::Game) != nullptr) screens->CloseScreen(1);
        screens->ShowScreen(ScreenType::Game);
    });
}

} // namespace Torvane::UI
