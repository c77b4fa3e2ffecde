/*
 * Lays the lesson table out as a two-column grid of tappable cards and starts the lesson behind
 * the card that is tapped. One index ties it together: entry i of LESSONS picks the grid cell, the
 * picture and title, the slot in m_checks and the progress that Refresh reads. Build creates the
 * check marks switched off, and Refresh turns on those of completed lessons. A tap runs
 * PlayTutorial, which first has the lessons manager accept the lesson and then, inside the
 * navigation callback, stores the choice, sets the game mode, starts the game and swaps the
 * screens.
 */
#include "game/ui/screens/lessons/LearningLessonsScreen.h"

#include "game/data/containers/PlayerProgress.h"
#include "game/data/containers/TutorialData.h"
#include "game/data/manager/DataManager.h"
#include "game/gameplay/core/GameMode.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/lessons/LearningLessonsManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/screens/puzzles/PuzzleScreenParts.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::UI {

namespace {

using Gameplay::Lessons::TutorialID;

// Sixteen lessons in two columns make eight rows.
constexpr int COLUMNS = 2;
// The picture is centred in this height, so a card of 232 leaves 36 units above and below a
// picture of 160.
constexpr float CARD_HEIGHT = 232.0f;
constexpr float CARD_GAP = Theme::Spacing::GAP;
constexpr float PICTURE_SIDE = 160.0f;
constexpr float CHECK_SIDE = 64.0f;

// The order here is the order on the screen. The array size is fixed by LESSON_COUNT: an extra
// entry does not compile, but a missing one leaves a last element of null strings that Build would
// still turn into a card, so change both together.
constexpr std::array<LearningLessonsScreen::LessonButton, LearningLessonsScreen::LESSON_COUNT> LESSONS{{
    {"m_btn_tutorial_pawn", "m_check_tutorial_pawn", "ui/lessons/moves_pawn", "tutorial_title_pawn",
     TutorialID::MOVES_PAWN},
    {"m_btn_tutorial_knight", "m_check_tutorial_knight", "ui/lessons/moves_knight", "tutorial_title_knight",
     TutorialID::MOVES_KNIGHT},
    {"m_btn_tutorial_rook", "m_check_tutorial_rook", "ui/lessons/moves_rook", "tutorial_title_rook",
     TutorialID::MOVES_ROOK},
    {"m_btn_tutorial_bishop", "m_check_tutorial_bishop", "ui/lessons/moves_bishop", "tutorial_title_bishop",
     TutorialID::MOVES_BISHOP},
    {"m_btn_tutorial_queen", "m_check_tutorial_queen", "ui/lessons/moves_queen", "tutorial_title_queen",
     TutorialID::MOVES_QUEEN},
    {"m_btn_tutorial_king", "m_check_tutorial_king", "ui/lessons/moves_king", "tutorial_title_king",
     TutorialID::MOVES_KING},
    {"m_btn_tutorial_capturing", "m_check_tutorial_Capturing", "ui/lessons/capturing",
     "tutorial_title_capturing", TutorialID::CAPTURING},
    {"m_btn_tutorial_notation", "m_check_tutorial_notation", "ui/lessons/notation", "tutorial_title_notation",
     TutorialID::NOTATION},
    {"m_btn_tutorial_check", "m_check_tutorial_check", "ui/lessons/check", "tutorial_title_check",
     TutorialID::CHECK},
    {"m_btn_tutorial_out_of_check", "m_check_tutorial_out_of_check", "ui/lessons/out_of_check",
     "tutorial_title_out_of_check", TutorialID::OUT_OF_CHECK},
    {"m_btn_tutorial_checkmate", "m_check_tutorial_checkmate", "ui/lessons/checkmate",
     "tutorial_title_checkmate", TutorialID::CHECKMATE},
    {"m_btn_tutorial_stalemate", "m_check_tutorial_stalemate", "ui/lessons/stalemate",
     "tutorial_title_stalemate", TutorialID::STALEMATE},
    {"m_btn_tutorial_castling_king", "m_check_tutorial_castling_king", "ui/lessons/castling_king",
     "tutorial_title_castling_king", TutorialID::CASTLING_KING},
    {"m_btn_tutorial_castling_queen", "m_check_tutorial_castling_queen", "ui/lessons/castling_queen",
     "tutorial_title_castling_queen", TutorialID::CASTLING_QUEEN},
    {"m_btn_tutorial_promotion", "m_check_tutorial_promotion", "ui/lessons/promotion",
     "tutorial_title_promotion", TutorialID::PROMOTION},
    {"m_btn_tutorial_en_passant", "m_check_tutorial_en_passant", "ui/lessons/en_passant",
     "tutorial_title_en_passant", TutorialID::EN_PASSANT},
}};

} // namespace

const std::array<LearningLessonsScreen::LessonButton, LearningLessonsScreen::LESSON_COUNT>&
LearningLessonsScreen::Lessons() {
    return LESSONS;
}

// Creates one card per table entry; the whole card is the button, and its picture, title and check
// mark are children of it. Titles are bound by key rather than set as plain text.
void LearningLessonsScreen::Build() {
    using namespace Theme;
    Platform::GameObject& column = FullScreenColumn(screenObj()->GetGameObject());
    BindText(PuzzleScreenParts::BackAndTitle(Context(), column, [this] { ScreenGoBack(); }), "lessons_upper");

    for (std::size_t i = 0; i < LESSONS.size(); ++i) {
        const LessonButton& lesson = LESSONS[i];
        const Platform::RectLayoutSpec place = PuzzleScreenParts::GridCell(
            static_cast<int>(i), COLUMNS, PuzzleScreenParts::CONTENT_TOP, CARD_HEIGHT, CARD_GAP);
        SlicedImage& card = Panel(column, lesson.button, PanelStyle::Panel, place);
        Platform::GameObject& object = card.GetGameObject();
        Platform::Button& button = object.AddComponent<Platform::Button>();
        button.SetTargetGraphic(&card);
        // Copied out so that each card's handler holds its own lesson by value.
        const TutorialID id = lesson.id;
        button.ev_OnClick
            .Subscribe([this, id] {
                Context().PlaySound(Audio::SoundType::Tap);
                PlayTutorial(id);
            })
            .Detach();
        // Pictures with notation in them read the same in both directions.
        Icon(object, "Picture", lesson.picture,
             At({0.0f, 0.5f}, {PICTURE_SIDE, PICTURE_SIDE}, {Spacing::GAP + PICTURE_SIDE / 2, 0.0f}),
             Platform::Color::White())
            .GetGameObject()
            .AddComponent<KeepUnmirrored>();
        // The title takes what the picture and the mark leave: on the left a gap, the picture and
        // another gap, on the right the mark's width and a gap. A longer title wraps and shrinks
        // down to the minimum size instead of running under either one.
        Platform::RectLayoutSpec text = Fill();
        Platform::SetOffsetMin(text, {Spacing::GAP * 2 + PICTURE_SIDE, Spacing::UNIT});
        Platform::SetOffsetMax(text, {-(Spacing::GAP + CHECK_SIDE), -Spacing::UNIT});
        Platform::Label& label =
            BindText(Text(object, "Label", {}, TextRole::Body, text, Platform::HorizontalAlignment::Left),
                     lesson.titleKey);
        label.SetWordWrap(true);
        label.SetAutoSize(true);
        label.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::BODY);
        Platform::Image& check =
            Icon(object, lesson.check, "ui/controls/check_mark",
                 At({1.0f, 1.0f}, {CHECK_SIDE, CHECK_SIDE},
                    {-(Spacing::UNIT + CHECK_SIDE / 2), -(Spacing::UNIT + CHECK_SIDE / 2)}),
                 Platform::Color::White());
        // The mark lies over the card, so it must not take the tap meant for the button beneath
        // it.
        check.SetRaycastTarget(false);
        check.GetGameObject().AddComponent<KeepUnmirrored>();
        // Completion is not read here; the mark stays off until Refresh looks it up.
        check.SetEnabled(false);
        m_checks[i] = Platform::Handle<Platform::Image>::From(check);
    }
}

// Sets each mark both ways, so progress that was reset also clears its mark. Without data the
// marks stay as they are, and slots that Build has not filled are skipped.
void LearningLessonsScreen::Refresh() {
    if (Context().data == nullptr) return;
    Data::PlayerProgress& progress = Data::DataManager::playerProgress();
    for (std::size_t i = 0; i < LESSONS.size(); ++i)
        if (Platform::Image* check = m_checks[i].Get())
            check->SetEnabled(progress.GetTutorialProgress(LESSONS[i].id).completed);
}

void LearningLessonsScreen::ScreenGoBack() {
    if (ScreenManager* screens = Screens()) {
        screens->CloseScreen(1);
        screens->ShowScreen(ScreenType::MainMenu);
    }
}

void LearningLessonsScreen::PlayTutorial(TutorialID id) {
    Gameplay::Lessons::LearningLessonsManager* lessons =
        Gameplay::Lessons::LearningLessonsManager::Instance();
    ScreenManager* screens = Screens();
    // The checks run left to right, so SelectTutorial is reached only when both managers exist. A
    // lesson it does not accept ends here, before any stored data, game mode or screen has
    // changed.
    if (lessons == nullptr || screens == nullptr || !lessons->SelectTutorial(id).IsValid()) return;
    // Navigate rather than ChangeScreen: the lesson is chosen even while the game screen is not built, and
    // the manager then says so and keeps this screen up.
    screens->Navigate(ScreenTransition::StartLesson, [this, screens, id](bool) {
        // The reset comes before the new id is assigned, since the other way round it could wipe
        // the choice, and the save comes last so that it stores the finished state. Without data
        // the lesson still starts, but nothing is stored.
        if (Context().data != nullptr) {
            Data::TutorialData& tutorial = Data::DataManager::tutorialData();
            tutorial.ResetData();
            tutorial.selectedTutorial = id;
            tutorial.Save();
        }
        // The mode is switched before startGame runs, so the game that starts is already in lesson
        // mode.
        if (Gameplay::Core::GameplayManager::HasInstance())
            Gameplay::Core::GameplayManager::Instance()->ChangeGameMode(Gameplay::GameMode::LearningLessons);
        if (Context().startGame) Context().startGame();
        if (screens->GetScreenRef(ScreenType::Game) != nullptr) screens->CloseScreen(1);
        screens->ShowScreen(ScreenType::Game);
    });
}

} // namespace Torvane::UI
