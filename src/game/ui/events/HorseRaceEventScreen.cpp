/*
 * Shows the race as a list of rows with the time left, an objective or result text and one button.
 * ReloadRows takes the entries from the event data, creates missing rows and passes each entry to
 * SetData, which fills the row and sends its horse along the track through MoveHorse. The run
 * starts at the score in the score cache, and the cache takes the new score when the run
 * completes; EnableGift then swaps the horse for a gift if the entry has won. Event subscriptions
 * made in Init keep rows, texts and time current, while the buttons claim the prize, finish the
 * race or start a game.
 */
#include "game/ui/events/HorseRaceEventScreen.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/data/screens/DialogRecords.h"
#include "game/data/screens/HorseRaceScreenData.h"
#include "game/events/EventContainers.h"
#include "game/events/GameEventsManager.h"
#include "game/events/HorseRaceEventHandler.h"
#include "game/ui/events/EventNavigation.h"
#include "game/ui/events/EventTexts.h"
#include "game/ui/events/PrizeParticles.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "game/utility/FormatUtility.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::UI {

using GameEvents::GameEventsManager;
using GameEvents::GameEventStatus;
using GameEvents::HorseRaceEventHandler;

namespace {

constexpr float AVATAR_SIZE = 170.0f;
constexpr float HORSE_SIZE = 150.0f;
// The horse's x at the start of the track. With a track width of 470 the finish is at 430 + 470 =
// 900, which is also where the gifts are placed.
constexpr float TRACK_LEFT = 430.0f;

// A race that ran out of time counts as finished too, so the play button and the prize button
// treat both endings alike.
bool IsFinished(GameEventStatus status) {
    return status == GameEventStatus::Finished || status == GameEventStatus::FinishedTimeout;
}

// An index past the end gives an empty name instead of reading outside the list, so a short
// resource list cannot break a row.
std::string Sprite(const std::vector<std::string>& names, std::size_t index) {
    return index < names.size() ? names[index] : std::string{};
}

// Null without a data manager; callers then take the cached score as 0 and store nothing.
Data::HorseRaceScreenData* ScoreCache() {
    return Data::DataManager::HasInstance() ? &Data::DataManager::horseRaceScreenData() : nullptr;
}

} // namespace

// --- rows ---------------------------------------------------------------------------------------------

std::string HorseRaceEventCellView::TweenId() const {
    // The instance id makes the name differ per row, so killing a row's tween by this id leaves
    // the other horses running.
    return fmt::format("horse_race_cellview_tween_{}", GetGameObject().InstanceId());
}

// Fills a row that may have shown another entry or an earlier score before. The widgets are
// written first, then the gift is undone, and the horse is moved last because MoveHorse may bring
// the gift back at once.
void HorseRaceEventCellView::SetData(bool self, int avatarIndex, const std::string& uid, int score, int place,
                                     bool animate) {
    const bool hasData = Data::DataManager::HasInstance();
    // The player's avatar comes from the preferences and not from the entry, so a newly chosen
    // avatar shows on the next reload without any change to the race data.
    if (Platform::Image* avatar = m_avatar.Get(); avatar && hasData)
        avatar->SetSprite(Theme::UiSprite(Data::DataManager::uiResources().Avatar(
            self ? Data::GamePreferences::AvatarIndex() : avatarIndex)));
    if (Platform::Label* name = m_avatarLabel.Get()) name->SetText(self ? m_text("you") : "user" + uid);
    if (Platform::Image* horse = m_horseGraphic.Get(); horse && hasData)
        horse->SetSprite(Theme::UiSprite(Sprite(Data::DataManager::uiResources().UI_horses(), self ? 1 : 0)));
    if (Platform::Label* label = m_scoreLabel.Get()) {
        label->SetText(std::to_string(score));
        // A score of 0 is hidden, so an entry that has not scored yet shows no number.
        label->GetGameObject().SetActive(score > 0);
    }
    const bool medal = HorseRaceEventHandler::IsWinnerPosition(place);
    if (Platform::Label* label = m_positionLabel.Get()) {
        label->SetText(std::to_string(place));
        label->GetGameObject().SetActive(medal);
    }
    if (Platform::Image* graphic = m_positionGraphic.Get()) {
        // The medal list starts at 0 while places start at 1: place 1 takes index 0 and place 3
        // index 2. The medal test also keeps a place of 0 from wrapping round to a huge index.
        if (medal && hasData)
            graphic->SetSprite(Theme::UiSprite(Sprite(Data::DataManager::uiResources().rankingMedals(),
                                                      static_cast<std::size_t>(place - 1))));
        graphic->GetGameObject().SetActive(medal);
    }
    // EnableGift only ever turns a gift on, so a reused row has to return to its horse here;
    // otherwise a gift from an earlier race would stay on a row that has not won.
    if (Platform::Button* prize = m_prizeButton.Get()) prize->GetGameObject().SetActive(false);
    if (Platform::GameObject* claimed = m_prizeClaimedContainer.Get()) claimed->SetActive(false);
    if (Platform::Image* horse = m_horseGraphic.Get()) horse->GetGameObject().SetActive(true);
    m_giftShown = false;

    const Data::HorseRaceScreenData* cache = ScoreCache();
    // The cached score is where the player last saw this horse arrive. With 4 cached, a new score
    // of 6 and a target of 10, the horse runs from 0.4 to 0.6 of the track.
    const int cached = cache ? cache->GetCachedScore(uid) : 0;
    const HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
    const int target = race ? race->GetMaxEventScore() : 0;
    const float from =
        target > 0 ? std::clamp(static_cast<float>(cached) / static_cast<float>(target), 0.0F, 1.0F) : 0.0F;
    // An unchanged score is placed directly, so a reload for another reason, such as a new avatar,
    // does not replay the run.
    MoveHorse(animate && cached != score, self, score, uid, place, from);
}

// Ends whatever the row was doing, then either puts the horse at its share of the track or starts
// a run towards it. The gift follows at once in the first case and on arrival in the second.
void HorseRaceEventCellView::MoveHorse(bool animate, bool self, int score, const std::string& uid, int place,
                                       float from) {
    const HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
    const int target = race ? race->GetMaxEventScore() : 0;
    // The share is clamped, so a score above the target stops at the finish line, and a target of
    // 0 keeps the horse at the start instead of dividing by zero.
    const float to =
        target > 0 ? std::clamp(static_cast<float>(score) / static_cast<float>(target), 0.0F, 1.0F) : 0.0F;
    if (PrizeParticles* particles = m_prizeParticles.Get()) {
        particles->Stop();
        particles->Clear();
    }
    Platform::TweenManager& tweens = GetRuntime().Tweens();
    // An older run has to end first, or two tweens would write the same position and the older one
    // could finish with an outdated score.
    tweens.Kill(TweenId());
    Platform::Image* horse = m_horseGraphic.Get();
    auto* rect = horse ? horse->GetGameObject().GetComponent<Platform::RectTransform>() : nullptr;
    // Changes x only and keeps the row's vertical placement. A share of 0.5 gives 430 + 0.5 * 470
    // = 665. The captured transform is a plain pointer, so the horse has to live as long as its
    // row.
    const auto place_at = [rect](float share) {
        if (rect == nullptr) return;
        Platform::Vector2 position = rect->AnchoredPosition();
        position.x = TRACK_LEFT + share * TRACK_WIDTH;
        rect->SetAnchoredPosition(position);
    };
    // This path leaves the score cache alone, so a score placed without a run can still be
    // animated from the old position on a later reload.
    if (!animate || rect == nullptr) {
        place_at(to);
        m_progress = to;
        EnableGift(self, place, score, false);
        return;
    }
    // The horse is put at its starting point right away, so it does not wait at its previous
    // position for the tween's first step.
    place_at(from);
    m_progress = from;
    auto handle = Platform::Handle<HorseRaceEventCellView>::From(*this);
    // The callbacks hold a handle instead of a bare pointer to the row and do nothing once the row
    // is gone.
    auto tween = tweens.To<float>(Platform::Owner(handle), from, to, HORSE_MOVE_TIME,
                                  [handle, place_at](const float& share) {
                                      if (HorseRaceEventCellView* row = handle.Get()) {
                                          row->m_progress = share;
                                          place_at(share);
                                      }
                                  });
    if (!tween) return;
    tween->SetEase(Platform::Ease::OutQuad).SetId(TweenId());
    // The values are captured by copy because the uid parameter is a reference that may no longer
    // be valid on arrival. The score is cached here and not at the start, so a reload in the
    // middle of a run still sees a difference and runs again from the old score.
    tween->OnComplete([handle, self, place, score, uid] {
        HorseRaceEventCellView* row = handle.Get();
        if (row == nullptr) return;
        row->EnableGift(self, place, score, true);
        if (Data::HorseRaceScreenData* cache = ScoreCache()) cache->AddCache(uid, score);
    });
}

// Needs both a winning place and the full target: an entry that leads the race with 9 of 10 keeps
// its horse. Confetti is played only after a run, so merely reopening the screen on a finished
// entry shows the gift quietly.
void HorseRaceEventCellView::EnableGift(bool self, int place, int score, bool playConfetti) {
    const HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
    if (race == nullptr || !HorseRaceEventHandler::IsWinnerPosition(place) ||
        score < race->GetMaxEventScore())
        return;
    if (playConfetti)
        if (PrizeParticles* particles = m_prizeParticles.Get()) particles->Play();
    if (Platform::Image* horse = m_horseGraphic.Get()) horse->GetGameObject().SetActive(false);
    // Gifts are ordered by place like the medals, so place 2 takes index 1; the check above has
    // already ruled out a place below 1.
    const Platform::Sprite gift = Data::DataManager::HasInstance()
                                      ? Theme::UiSprite(Sprite(Data::DataManager::uiResources().gifts(),
                                                               static_cast<std::size_t>(place - 1)))
                                      : Platform::Sprite{};
    // Each row has two gift images, one inside the button and one inside the claimed container.
    // Only the one about to be shown gets the sprite, and the two lines below must pick the same
    // side.
    if (Platform::Image* graphic = self ? m_prizeGraphic_btn.Get() : m_prizeGraphic_container.Get())
        graphic->SetSprite(gift);
    if (Platform::Button* prize = m_prizeButton.Get()) prize->GetGameObject().SetActive(self);
    if (Platform::GameObject* claimed = m_prizeClaimedContainer.Get()) claimed->SetActive(!self);
    m_giftShown = true;
}

// --- screen -------------------------------------------------------------------------------------------

void HorseRaceEventScreen::Build() {
    using namespace Theme;
    // Without a panel no handle is set, and the methods that use the handles later skip their
    // work. Rows are not made here, since their number is known only from the race data.
    Platform::RectTransform* panel = screenObj();
    if (panel == nullptr) return;
    Platform::GameObject& root = panel->GetGameObject();
    Node(root, "Background", Fill()).AddComponent<Platform::Image>().SetColor(Palette::BACKGROUND);
    Platform::GameObject& column = Node(root, "Column", Fill());
    column.AddComponent<ContentColumn>();
    ThemedButton back =
        Theme::Button(column, "BackButton", {}, ButtonStyle::Icon,
                      At({0.0f, 1.0f}, {Metrics::ICON_SIZE * 1.5f, Metrics::ICON_SIZE * 1.5f},
                         {Metrics::ICON_SIZE * 0.75f, -Metrics::HEADER_HEIGHT - Metrics::ICON_SIZE}),
                      "ui/icons/back");
    back.button->ev_OnClick.Subscribe([this] { ScreenGoBack(); }).Detach();
    m_title = Platform::Handle<Platform::Label>::From(
        Text(column, "Title", {}, TextRole::ScreenTitle,
             TopBand(120.0f, Metrics::HEADER_HEIGHT + Metrics::ICON_SIZE * 0.4f, Metrics::ICON_SIZE * 1.6f)));
    m_remainingTime = Platform::Handle<Platform::Label>::From(Text(
        column, "RemainingTime", {}, TextRole::Caption, TopBand(70.0f, Metrics::HEADER_HEIGHT + 200.0f)));
    Platform::Label& instructions =
        Text(column, "Instructions", {}, TextRole::Body, TopBand(180.0f, Metrics::HEADER_HEIGHT + 280.0f));
    instructions.SetWordWrap(true);
    instructions.SetRichText(true);
    m_instructions = Platform::Handle<Platform::Label>::From(instructions);

    // The list fills the column except for the header and texts above it and the button below it.
    // The top offset is negative because it is measured inwards from the upper edge.
    Platform::RectLayoutSpec listSpec = Fill();
    Platform::SetOffsetMax(listSpec, {0.0f, -(Metrics::HEADER_HEIGHT + 500.0f)});
    Platform::SetOffsetMin(listSpec, {0.0f, Metrics::BUTTON_HEIGHT + Spacing::MARGIN * 2});
    Platform::GameObject& list = Node(column, "Rows", listSpec);
    m_list = Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(list));

    ThemedButton play = Theme::Button(column, "PlayButton", {}, ButtonStyle::Primary,
                                      BottomBand(Metrics::BUTTON_HEIGHT, Spacing::MARGIN, Spacing::MARGIN));
    m_playLabel = Platform::Handle<Platform::Label>::From(*play.label);
    play.button->ev_OnClick.Subscribe([this] { OnPlay(); }).Detach();
}

// These subscriptions are kept in members, unlike those of the buttons, which are detached. The
// handler's two events are subscribed only if the handler exists at this moment; there is no later
// attempt.
void HorseRaceEventScreen::Init() {
    m_tick = GameEventsManager::OnTick().Subscribe([this] { WriteRemainingTime(); });
    if (HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler()) {
        m_status = race->OnStatusUpdated.Subscribe([this](GameEventStatus) { Refresh(); });
        // Score changes are ignored while the screen is hidden, because Display reloads the rows
        // on every show anyway.
        m_scores = race->OnOpponentsScoreChanged.Subscribe([this] {
            if (isDisplaying()) ReloadRows();
        });
    }
    m_avatar = Data::GamePreferences::OnAvatarIndexUpdated().Subscribe([this] { ReloadRows(); });
}

// Rows are loaded before the base shows the screen, so it does not come up with the entries of an
// earlier state.
void HorseRaceEventScreen::Display(bool display, bool forced) {
    if (display) ReloadRows();
    ScreenBase::Display(display, forced);
}

// Runs on every tick and at the end of Refresh. When the event is not active the label keeps its
// last text.
void HorseRaceEventScreen::WriteRemainingTime() {
    const HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
    Platform::Label* label = m_remainingTime.Get();
    if (race == nullptr || label == nullptr || !race->IsEventActive()) return;
    const std::string left = Utility::FormatUtility::FormatRemainingTime(
        race->GetRemainingTime(), [this](std::string_view key) { return Localized(key); });
    std::string text = Localized("time_left_value");
    const std::string_view placeholder = "{time_value}";
    // Only the first placeholder is replaced; a translation without one is shown as it is and
    // lacks the time.
    if (const std::size_t at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), left);
    label->SetText(std::move(text));
}

// Brings the rows in line with the race data. Rows are added when entries outnumber them and are
// never removed, only hidden, so calling this repeatedly is cheap and row i always stands for
// entry i.
void HorseRaceEventScreen::ReloadRows() {
    Platform::RectTransform* list = m_list.Get();
    const HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
    if (list == nullptr || race == nullptr) return;
    const auto& positions = GameEvents::EventContainers::horseRaceData().positions;
    using namespace Theme;
    while (m_rows.size() < positions.size()) {
        // Rows are stacked by index: row 2 starts at 2 * 248 = 496. The panel is one spacing unit
        // lower than the row height, which leaves the gap to the next row.
        const float top = static_cast<float>(m_rows.size()) * ROW_HEIGHT;
        Platform::GameObject& row = Panel(list->GetGameObject(), fmt::format("Row{}", m_rows.size()),
                                          PanelStyle::Panel, TopBand(ROW_HEIGHT - Spacing::UNIT, top))
                                        .GetGameObject();
        auto& cell = row.AddComponent<HorseRaceEventCellView>();
        // Localized belongs to the screen, so the row gets it as a function; SetData calls it for
        // the player's own name and needs it set before then.
        cell.m_text = [this](std::string_view key) { return Localized(key); };
        cell.m_avatar = Platform::Handle<Platform::Image>::From(
            Icon(row, "Avatar", {},
                 At({0.0f, 0.5f}, {AVATAR_SIZE, AVATAR_SIZE}, {AVATAR_SIZE * 0.5f + Spacing::GAP, 0.0f}),
                 Platform::Color::White()));
        cell.m_avatarLabel = Platform::Handle<Platform::Label>::From(
            Text(row, "Name", {}, TextRole::Caption, At({0.0f, 0.5f}, {220.0f, 60.0f}, {300.0f, 50.0f})));
        // The medal carries its number: it keeps reading left to right.
        Platform::Image& medal = Icon(row, "Medal", {}, At({0.0f, 0.5f}, {90.0f, 90.0f}, {300.0f, -40.0f}),
                                      Platform::Color::White());
        medal.GetGameObject().AddComponent<KeepUnmirrored>();
        cell.m_positionGraphic = Platform::Handle<Platform::Image>::From(medal);
        // Uses the medal's anchor and offset, so the number sits on the medal; moving one means
        // moving the other.
        cell.m_positionLabel = Platform::Handle<Platform::Label>::From(
            Text(row, "Place", {}, TextRole::Caption, At({0.0f, 0.5f}, {90.0f, 60.0f}, {300.0f, -40.0f})));
        cell.m_scoreLabel = Platform::Handle<Platform::Label>::From(
            Text(row, "Score", {}, TextRole::Counter, At({1.0f, 0.5f}, {100.0f, 90.0f}, {-60.0f, 0.0f})));
        Icon(row, "Finish", "ui/race/finish_flag", At({1.0f, 0.5f}, {60.0f, 120.0f}, {-150.0f, 0.0f}),
             Platform::Color::White());
        // The horse art faces the start; turned, it runs towards the finish.
        Platform::Image& horse =
            Icon(row, "Horse", {}, At({0.0f, 0.5f}, {HORSE_SIZE, HORSE_SIZE}, {TRACK_LEFT, 0.0f}),
                 Platform::Color::White());
        horse.GetGameObject().GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        cell.m_horseGraphic = Platform::Handle<Platform::Image>::From(horse);
        // The same x the horse has at a share of 1, so the gift appears where the horse arrived.
        // The confetti, the button and the claimed gift all share it.
        const Platform::RectLayoutSpec giftSpec = At(
            {0.0f, 0.5f}, {HORSE_SIZE, HORSE_SIZE}, {TRACK_LEFT + HorseRaceEventCellView::TRACK_WIDTH, 0.0f});
        cell.m_prizeParticles = PrizeParticles::Create(row, "PrizeParticles", giftSpec);
        // The player's gift is a button: a finished race with a prize is claimed from here as well.
        Platform::GameObject& prize = Node(row, "PrizeButton", giftSpec);
        Platform::Image& prizeGraphic = prize.AddComponent<Platform::Image>();
        prizeGraphic.SetColor(Platform::Color::White());
        auto& prizeButton = prize.AddComponent<Platform::Button>();
        // The handle ties the press to its row, so nothing happens once the row is gone; the claim
        // itself is the screen's job.
        prizeButton.ev_OnClick
            .Subscribe([this, handle = Platform::Handle<HorseRaceEventCellView>::From(cell)] {
                if (handle.Get() != nullptr) OnPrize();
            })
            .Detach();
        prize.SetActive(false);
        cell.m_prizeButton = Platform::Handle<Platform::Button>::From(prizeButton);
        cell.m_prizeGraphic_btn = Platform::Handle<Platform::Image>::From(prizeGraphic);
        // An opponent's gift, already taken: dimmed, under a tick.
        Platform::GameObject& claimed = Node(row, "PrizeClaimed", giftSpec);
        Platform::Image& claimedGraphic =
            Icon(claimed, "Gift", {}, Fill(), Platform::Color{1.0f, 1.0f, 1.0f, 0.55f});
        Icon(claimed, "Tick", "ui/icons/check", At({1.0f, 0.0f}, {64.0f, 64.0f}, {-24.0f, 24.0f}),
             Palette::GOLD);
        claimed.SetActive(false);
        cell.m_prizeClaimedContainer = Platform::Handle<Platform::GameObject>::From(claimed);
        cell.m_prizeGraphic_container = Platform::Handle<Platform::Image>::From(claimedGraphic);
        m_rows.push_back(Platform::Handle<HorseRaceEventCellView>::From(cell));
    }
    // Horses run only when this screen is the one displayed; otherwise they are put in place
    // without a run.
    const bool animate = Screens() != nullptr && Screens()->isDisplayingScreen(screenType(), false);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        HorseRaceEventCellView* cell = m_rows[i].Get();
        if (cell == nullptr) continue;
        // Surplus rows from a longer race are hidden and skipped, as there is no entry to read for
        // them.
        cell->GetGameObject().SetActive(i < positions.size());
        if (i >= positions.size()) continue;
        const auto& entry = positions[i];
        // The player is recognised by position in the list, not by uid, so the entries must keep
        // their order and must not be sorted by place.
        cell->SetData(i == GameEvents::HorseRaceData::SELF_INDEX, entry.player.avatarid, entry.player.uid,
                      entry.score, entry.position, animate);
    }
}

// Writes the texts for the current status and leaves the rows to ReloadRows. The instructions stay
// unchanged when the race is neither running nor has a place to report.
void HorseRaceEventScreen::Refresh() {
    if (Platform::Label* title = m_title.Get()) title->SetText(Localized("event"));
    const HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
    if (race == nullptr) return;
    const GameEventStatus status = race->status();
    int place = 0;
    // The call also writes the place, which can be set without a prize; the result text below
    // relies on that to name the place of a player who lost.
    const bool earned = race->HasEarnedPrize(place);
    Platform::Label* play = m_playLabel.Get();
    // A finished race offers the claim or the way on, and any other status offers a new game.
    if (play != nullptr && Screens() != nullptr && Screens()->isDisplayingScreen(screenType(), true))
        play->SetText(
            Localized(IsFinished(status) ? (earned ? "claim_upper" : "proceed_upper") : "new_game_upper"));
    Platform::Label* label = m_instructions.Get();
    if (label != nullptr && status == GameEventStatus::Running) {
        const GameEvents::HorseRaceEventVariation* variation = race->CurrentVariation();
        const bool wins = variation != nullptr && variation->winGamesOnly;
        label->SetText(
            StyledEventText(wins ? "objective_horse_race_win_value" : "objective_horse_race_complete_value",
                            std::to_string(race->GetMaxEventScore())));
    } else if (label != nullptr && place > 0) {
        label->SetText(StyledEventText(earned ? "race_reward_win_value" : "race_reward_lost_value",
                                       UnshapedEventText(fmt::format("event_position_{}", place))));
    }
    WriteRemainingTime();
}

// One button with three outcomes: collect the prize, close a finished race without one, or go and
// play a game that counts for a race still going on.
void HorseRaceEventScreen::OnPlay() {
    HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
    ScreenManager* screens = Screens();
    if (race == nullptr || screens == nullptr) return;
    // Read first, because the calls below open and close screens and the answer depends on how
    // this screen was reached.
    const bool keepGame = OpenedFromOverview(*screens);
    if (IsFinished(race->status())) {
        // The reward is selected before the collect screen opens. On this path the race is not yet
        // processed as finished and this screen is not closed here.
        race->SelectReward();
        if (race->HasEarnedPrize()) {
            screens->ShowScreen(ScreenType::EventPrizeCollect);
            if (!keepGame) StopPlayAndDeleteSave();
            return;
        }
        race->ProcessEventFinished();
        screens->CloseScreen(1);
        screens->OpenLastVisited();
        // The status is read again after ProcessEventFinished, which may have changed it: a race
        // that is ready again leads to a new invitation, anything else to the expired notice.
        screens->ShowScreen(race->status() == GameEventStatus::Ready
                                ? ScreenType::HorseRaceEventDialog
                                : ScreenType::HorseRaceEventExpiredDialog);
    } else {
        screens->CloseScreen(1);
        screens->ShowScreen(ScreenType::PlayVSComputer);
    }
    if (!keepGame) StopPlayAndDeleteSave();
}

// The gift button appears as soon as the player's horse reaches the finish in a winning place,
// which can be before the race has ended. Presses are therefore ignored until the race is finished
// and a prize is earned.
void HorseRaceEventScreen::OnPrize() {
    HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
    ScreenManager* screens = Screens();
    if (race == nullptr || screens == nullptr || !IsFinished(race->status()) || !race->HasEarnedPrize())
        return;
    race->SelectReward();
    screens->ShowScreen(ScreenType::EventPrizeCollect);
}

void HorseRaceEventScreen::ScreenGoBack() {
    HorseRaceEventHandler* race = GameEventsManager::horseRaceEventHandler();
    // Leaving a race that is over and brought no prize also closes it in the event data. A running
    // race goes on, and an earned prize stays open so that it can be claimed on a later visit.
    if (race != nullptr && !race->IsEventRunning() && !race->HasEarnedPrize()) race->ProcessEventFinished();
    if (ScreenManager* screens = Screens()) {
        screens->CloseScreen(1);
        screens->OpenLastVisited();
    }
}

} // namespace Torvane::UI
