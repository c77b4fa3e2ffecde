/*
 * Shows three difficulty cards under a caption and turns a tap into a stored difficulty plus a
 * change of screen. Build wires each card to SelectDifficulty, which writes the choice to
 * PuzzlesManager rather than passing it on, so the level grid reads it back from there. The back
 * button built here and ScreenGoBack share one path to the main menu.
 */
#include "game/ui/screens/puzzles/PuzzlesDifficultySelectionScreen.h"

#include "game/gameplay/puzzles/PuzzlesManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/screens/puzzles/PuzzleScreenParts.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <array>
#include <fmt/format.h>

namespace Torvane::UI {

namespace {

using Gameplay::Puzzles::PuzzleDifficulty;
using Gameplay::Puzzles::PuzzlesManager;

constexpr float CAPTION_HEIGHT = 80.0f;
constexpr float CARD_HEIGHT = 420.0f;
constexpr float BADGE_SIDE = 220.0f;

} // namespace

void PuzzlesDifficultySelectionScreen::Build() {
    using namespace Theme;
    Platform::GameObject& column = FullScreenColumn(screenObj()->GetGameObject());
    BindText(PuzzleScreenParts::BackAndTitle(Context(), column, [this] { ScreenGoBack(); }), "puzzles_upper");
    BindText(Text(column, "Caption", {}, TextRole::Body,
                  TopBand(CAPTION_HEIGHT, PuzzleScreenParts::CONTENT_TOP, Spacing::MARGIN)),
             "choose_puzzle_difficulty")
        .SetColor(Palette::TEXT_SECONDARY);

    struct Choice {
        const char* name;
        const char* badge;
        PuzzleDifficulty difficulty;
    };
    // The order here is the order of the cards from top to bottom, and the first entry is the one
    // drawn in gold.
    static constexpr std::array<Choice, 3> CHOICES{{
        {"m_btn_easy", "ui/badges/difficulty_easy", PuzzleDifficulty::Easy},
        {"m_btn_intermediate", "ui/badges/difficulty_intermediate", PuzzleDifficulty::Intermediate},
        {"m_btn_hard", "ui/badges/difficulty_hard", PuzzleDifficulty::Hard},
    }};
    // Each card starts one card height and one wide gap below the last, so card 2 lies 840 units
    // plus two gaps under `top`.
    const float top = PuzzleScreenParts::CONTENT_TOP + CAPTION_HEIGHT + Spacing::WIDE_GAP;
    for (std::size_t i = 0; i < CHOICES.size(); ++i) {
        const Choice& choice = CHOICES[i];
        SlicedImage& card =
            Panel(column, choice.name, PanelStyle::Panel,
                  TopBand(CARD_HEIGHT, top + static_cast<float>(i) * (CARD_HEIGHT + Spacing::WIDE_GAP)));
        Platform::GameObject& object = card.GetGameObject();
        Platform::Button& button = object.AddComponent<Platform::Button>();
        // The card's own panel is the button's graphic, so the press feedback applies to the whole
        // card.
        button.SetTargetGraphic(&card);
        const PuzzleDifficulty difficulty = choice.difficulty;
        button.ev_OnClick
            .Subscribe([this, difficulty] {
                Context().PlaySound(Audio::SoundType::Tap);
                SelectDifficulty(difficulty);
            })
            .Detach();
        Icon(object, "Badge", choice.badge,
             At({0.0f, 0.5f}, {BADGE_SIDE, BADGE_SIDE}, {Spacing::MARGIN + BADGE_SIDE / 2, 0.0f}),
             Platform::Color::White())
            .GetGameObject()
            .AddComponent<KeepUnmirrored>();
        Platform::RectLayoutSpec place = Fill();
        // The badge spans from one margin to MARGIN + 220, and the label starts a further margin
        // on, so a long name shrinks by auto-size instead of running under the badge.
        Platform::SetOffsetMin(place, {Spacing::MARGIN * 2 + BADGE_SIDE, 0.0f});
        Platform::SetOffsetMax(place, {-Spacing::MARGIN, 0.0f});
        Platform::Label& label = BindText(
            Text(object, "Label", {}, TextRole::ScreenTitle, place, Platform::HorizontalAlignment::Left),
            fmt::format("difficulty_name_{}_upper", PuzzlesManager::GetPuzzleDifficulyIndex(difficulty)));
        label.SetAutoSize(true);
        label.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::SCREEN_TITLE);
        if (i == 0) label.SetColor(Palette::GOLD);
    }
}

void PuzzlesDifficultySelectionScreen::SelectDifficulty(PuzzleDifficulty difficulty) {
    static constexpr std::array<const char*, 3> CRUMBS{"Tap: Easy (PuzzleDifficultySelection)",
                                                       "Tap: Intermediate (PuzzleDifficultySelection)",
                                                       "Tap: Hard (PuzzleDifficultySelection)"};
    // The enum value indexes the breadcrumbs, so Easy, Intermediate and Hard must keep the values
    // 0, 1 and 2. Anything else returns here, before the stored difficulty is touched.
    const auto index = static_cast<std::size_t>(difficulty);
    if (index >= CRUMBS.size()) return;
    Context().Breadcrumb(CRUMBS[index]);
    // Stored before the screen changes, because the level grid picks its collection and title by
    // the selected difficulty when it is shown.
    PuzzlesManager::setSelectedDifficulty(difficulty);
    if (ScreenManager* screens = Screens()) screens->ChangeScreen(ScreenType::PuzzlesLevelSelection);
}

void PuzzlesDifficultySelectionScreen::ScreenGoBack() {
    Context().Breadcrumb("Tap: Back (PuzzleDifficultySelection)");
    // The breadcrumb above is left even without a screen manager; only the navigation is skipped.
    if (ScreenManager* screens = Screens()) {
        screens->CloseScreen(1);
        screens->ShowScreen(ScreenType::MainMenu);
    }
}

} // namespace Torvane::UI
