/*
 * Shows the result of a finished game and the ways on from it: replay, play on or the menu.
 * Display lays a new record out once with animation, by way of ProcessLayout, which fills m_shown
 * and picks a top block (Elo or none) and a bottom block (gift progress or plain buttons). The Elo
 * sequence and the gift bar run side by side; each sets a flag when it ends, and the later of the
 * two starts the gift animation if a reward was won. Collecting the gift then brings the ordinary
 * buttons back. Each exit passes BeginLeave first, so a second tap during a screen change does
 * nothing.
 */
#include "game/ui/screens/overview/GameOverviewScreen.h"
#include "game/events/GameEventsManager.h"
#include "game/events/HorseRaceEventHandler.h"
#include "game/rating/AppRatingManager.h"
#include "game/ui/events/EventNotificationPanel.h"
#include "game/ui/events/EventTexts.h"

#include "game/data/containers/ABTest.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/screens/GameOverviewScreenData.h"
#include "game/gameplay/ai/AIParameters.h"
#include "game/gameplay/core/GameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/localization/TextUtility.h"
#include "game/ui/components/FlyingIconsController.h"
#include "game/ui/components/LerpText.h"
#include "game/ui/components/UiParticleBurst.h"
#include "game/ui/components/UiTweens.h"
#include "game/ui/screens/HeaderScreen.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "game/unlockables/UnlockeableResult.h"
#include "game/unlockables/UnlockeablesController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace Torvane::UI {

namespace {

using Gameplay::GameMode;
using namespace Theme;

// Placement of the blocks, from the top of the column, in design units.
constexpr float TOP = Metrics::HEADER_HEIGHT + 40.0f;
constexpr float PICTURE_SIZE = 380.0f;
constexpr float TITLE_TOP = TOP + PICTURE_SIZE + Spacing::GAP;
constexpr float TITLE_HEIGHT = 130.0f;
constexpr float DESCRIPTION_TOP = TITLE_TOP + TITLE_HEIGHT;
constexpr float DESCRIPTION_HEIGHT = 190.0f;
// Each top is built on the one before, so changing a height moves everything below it. Here that
// adds up to TOP plus 700 for picture, title and description, plus two gaps.
constexpr float BLOCKS_TOP = DESCRIPTION_TOP + DESCRIPTION_HEIGHT + Spacing::GAP;
constexpr float ELO_HEIGHT = 300.0f;
constexpr float GIFT_HEIGHT = 330.0f;
constexpr float UNLOCK_HEIGHT = 150.0f;
constexpr float EVENT_SLOT_HEIGHT = 260.0f;
constexpr float BAR_HEIGHT = 40.0f;
// The progress text is an 80 unit band that starts at MARGIN, so the bar begins 40 units below its
// lower edge.
constexpr float BAR_TOP = Spacing::MARGIN + 120.0f;
constexpr float BUTTON_BOTTOM = Spacing::MARGIN * 3;
constexpr float ELO_TEXT_WIDTH = 900.0f;
constexpr float ELO_PLAYER_HEIGHT = 110.0f;
constexpr float ELO_CHANGE_HEIGHT = 90.0f;
constexpr float HINT_COUNTER_WIDTH = 280.0f;
constexpr float HINT_COUNTER_HEIGHT = 124.0f;

// The gift, in the progress bar's frame: where it opens (below the bar's middle), the lid's hinge (its
// right end) and where the lid flies off to, and where the hint coin lands.
constexpr float GIFT_TARGET_Y = 0.0f;
// A pivot given as a fraction of the gift's box, not in units. PlayGiftAnimation turns it into an
// offset from the box's centre, here 0.35 of the size to the right and 0.05 down.
constexpr Platform::Vector2 LID_HINGE = {0.85f, 0.45f};
constexpr Platform::Vector2 LID_TARGET = {Metrics::ICON_SIZE * 0.9f, Metrics::ICON_SIZE * 0.5f};
constexpr float COIN_SIZE = 140.0f;
// The coin settles 56 units left of the middle, which makes room for the amount at its right.
constexpr Platform::Vector2 COIN_TARGET = {-COIN_SIZE * 0.4f, 0.0f};
constexpr float COIN_JUMP_HEIGHT = 160.0f;
constexpr int FLYING_HINTS = 5;
constexpr int VICTORY_CONFETTI = 28;
constexpr int GIFT_CONFETTI = 14;
// Pieces take the sprites in turn by index modulo this count, so piece 7 uses confetti_2. Each
// index below the count needs a sprite of that name.
constexpr int CONFETTI_SPRITES = 5;

// The Elo sequence: the change waits, fades in while rising and growing, then shrinks into the rating
// while fading out; the rating pops at 90 % of it.
constexpr double ELO_WAIT = 0.7;
// With the wait of 0.7 s the fade-in ends at 1.5 s, where the shrink begins; growing and rising
// take only the first half of the fade.
constexpr double ELO_FADE_IN = 0.8;
constexpr double ELO_GROW = 0.4;
constexpr float ELO_RISE = 40.0f;
constexpr float ELO_CHANGE_START_SCALE = 0.85f;
constexpr float ELO_CHANGE_BIG_SCALE = 1.4f;
constexpr double ELO_SHRINK = 0.5;
constexpr double ELO_FADE_OUT = 0.7;
constexpr float ELO_POP_SCALE = 1.2f;
constexpr double ELO_POP = 0.25;

constexpr float BUTTON_HIDDEN_SCALE = 0.85f;
constexpr double BUTTONS_TIME = 0.35;
constexpr double BUTTONS_SECOND = 0.3;
constexpr double BUTTONS_ELO_FADE = 0.4;

// Decides whether the Elo block may be shown. Without data the answer is false, so the screen
// falls back to the main top layout; both checks must come before abTestData is asked for.
bool InEloGroup(const ScreenContext& context) {
    return context.data != nullptr && Data::DataManager::HasInstance() &&
           Data::DataManager::abTestData().GetABTest(Data::ABTestId::ELO_RATINGS).Group == Data::ABGroup::B;
}

void SetScale(Platform::GameObject& object, float scale) {
    object.GetTransform().SetLocalScale({scale, scale, scale});
}

// Accepts null and objects without a button, so callers can pass a handle's content straight in.
void SetInteractable(Platform::GameObject* object, bool interactable) {
    if (object == nullptr) return;
    if (auto* button = object->GetComponent<Platform::Button>()) button->SetInteractable(interactable);
}

// Confetti pieces of the game's colours under `parent`, hidden until the burst plays.
Utility::UI::UiParticleBurst& Confetti(Platform::GameObject& parent, int count, float size) {
    // The burst sits on the parent and the pieces are its children. It holds handles to them, and
    // this function only creates them: speed, direction and spread are left to the caller.
    auto& burst = parent.AddComponent<Utility::UI::UiParticleBurst>();
    for (int i = 0; i < count; ++i) {
        Platform::Image& piece =
            Icon(parent, fmt::format("Confetti{}", i), fmt::format("ui/fx/confetti_{}", i % CONFETTI_SPRITES),
                 At({0.5f, 0.5f}, {size, size * 1.5f}), Platform::Color::White());
        piece.SetRaycastTarget(false);
        piece.GetGameObject().SetActive(false);
        burst.m_pieces.push_back(Platform::Handle<Platform::Image>::From(piece));
    }
    return burst;
}

// Moves a block to a new top edge and height by replacing its whole layout spec, so any earlier
// placement of the block is lost. ProcessLayout uses it to stack the blocks that are shown.
void Place(Platform::GameObject* object, float top, float height) {
    if (object == nullptr) return;
    if (auto* rect = object->GetComponent<Platform::RectTransform>()) rect->SetSpec(TopBand(height, top));
}

} // namespace

// Creates all the objects of both layouts at once and keeps handles to those that change later.
// Texts that depend on the game stay empty here, and the Elo, gift and unlock blocks are switched
// off at the end; ProcessLayout fills them and chooses which to show. Later methods check each
// handle before use.
void GameOverviewScreen::Build() {
    Platform::GameObject& column = FullScreenColumn(screenObj()->GetGameObject());

    ThemedButton menu = Theme::Button(column, "m_button_menu", {}, ButtonStyle::Icon,
                                      At({0.0f, 1.0f}, {Metrics::ICON_SIZE * 1.5f, Metrics::ICON_SIZE * 1.5f},
                                         {Metrics::ICON_SIZE * 0.75f, -TOP - Metrics::ICON_SIZE * 0.75f}),
                                      "ui/icons/home");
    menu.button->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            Context().Breadcrumb("Tap: Menu (GameOverview)");
            DoMenu();
        })
        .Detach();

    Platform::Image& picture =
        Icon(column, "m_resultPicture", "ui/results/victory",
             At({0.5f, 1.0f}, {PICTURE_SIZE, PICTURE_SIZE}, {0.0f, -TOP - PICTURE_SIZE / 2}),
             Platform::Color::White());
    picture.SetRaycastTarget(false);
    m_resultPicture = Platform::Handle<Platform::Image>::From(picture);

    Platform::Label& title =
        Text(column, "m_title", {}, TextRole::ScreenTitle, TopBand(TITLE_HEIGHT, TITLE_TOP, Spacing::MARGIN));
    title.SetAutoSize(true);
    title.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::SCREEN_TITLE);
    m_title = Platform::Handle<Platform::Label>::From(title);
    Platform::Label& description = Text(column, "m_description", {}, TextRole::Body,
                                        TopBand(DESCRIPTION_HEIGHT, DESCRIPTION_TOP, Spacing::MARGIN));
    description.SetWordWrap(true);
    description.SetAutoSize(true);
    description.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::BODY);
    description.SetColor(Palette::TEXT_SECONDARY);
    m_description = Platform::Handle<Platform::Label>::From(description);

    // The Elo: the change flies into the player's rating, which then shows its new value.
    Platform::GameObject& elo =
        Panel(column, "m_eloGroup", PanelStyle::Panel, TopBand(ELO_HEIGHT, BLOCKS_TOP)).GetGameObject();
    // Fades the whole panel as one. The gift animation takes it to 0, and the return of the gift
    // layout's buttons takes it back to 1.
    m_eloFadeGroup = Platform::Handle<Platform::CanvasGroup>::From(elo.AddComponent<Platform::CanvasGroup>());
    const Platform::RectLayoutSpec playerPlace = At({0.5f, 1.0f}, {ELO_TEXT_WIDTH, ELO_PLAYER_HEIGHT},
                                                    {0.0f, -(Spacing::MARGIN + ELO_PLAYER_HEIGHT / 2)});
    const Platform::RectLayoutSpec changePlace = At({0.5f, 0.0f}, {ELO_TEXT_WIDTH, ELO_CHANGE_HEIGHT},
                                                    {0.0f, Spacing::MARGIN + ELO_CHANGE_HEIGHT / 2});
    // These two nodes draw nothing and only mark positions: the target shares the rating's place
    // and the source the place where the change starts. LayoutElo reads both, so moving a label
    // means moving its marker as well.
    m_animTarget_elo_change = Platform::Handle<Platform::RectTransform>::From(
        Platform::EnsureRectTransform(Node(elo, "m_animTarget_elo_change", playerPlace)));
    m_animSource_elo_change = Platform::Handle<Platform::RectTransform>::From(
        Platform::EnsureRectTransform(Node(elo, "m_animSource_elo_change", changePlace)));
    Platform::Label& player = Text(elo, "m_text_elo_player", {}, TextRole::Counter, playerPlace);
    player.SetAutoSize(true);
    player.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::SCREEN_TITLE);
    m_text_elo_player = Platform::Handle<Platform::Label>::From(player);
    Platform::Label& change = Text(elo, "m_text_elo_change", {}, TextRole::SectionTitle, changePlace);
    // Needed for the style tags that LayoutElo wraps around the change to colour it.
    change.SetRichText(true);
    change.SetAutoSize(true);
    change.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::SECTION_TITLE);
    m_text_elo_change = Platform::Handle<Platform::Label>::From(change);
    m_eloGroup = Platform::Handle<Platform::GameObject>::From(elo);

    // The gift layout: the wins towards the next hint gift, the gift that opens when it is won, and its own
    // replay, play-on and collect buttons.
    Platform::GameObject& giftLayout = Node(column, "m_giftLayoutContainer", Fill());
    m_giftLayoutContainer = Platform::Handle<Platform::GameObject>::From(giftLayout);
    Platform::GameObject& gift =
        Panel(giftLayout, "m_giftPanel", PanelStyle::Panel, TopBand(GIFT_HEIGHT, BLOCKS_TOP)).GetGameObject();
    m_giftPanel = Platform::Handle<Platform::GameObject>::From(gift);
    // The same inset on both sides keeps the bar centred, and on the right it leaves room for the
    // gift: a gap, the gift's width, then the margin to the panel's edge.
    const float barSide = Spacing::MARGIN + Metrics::ICON_SIZE + Spacing::GAP;
    const Platform::RectLayoutSpec barPlace = TopBand(BAR_HEIGHT, BAR_TOP, barSide);
    // Holds the text and the bar but not the gift, so that this group can fade out while the gift
    // stays in view.
    Platform::GameObject& progressGroup = Node(gift, "m_progressBarGroup", Fill());
    m_progressBarGroup =
        Platform::Handle<Platform::CanvasGroup>::From(progressGroup.AddComponent<Platform::CanvasGroup>());
    Platform::Label& progress = Text(progressGroup, "m_label_gift_progress", {}, TextRole::Body,
                                     TopBand(80.0f, Spacing::MARGIN, Spacing::MARGIN));
    progress.SetRichText(true);
    progress.SetAutoSize(true);
    progress.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::BODY);
    m_label_gift_progress = Platform::Handle<Platform::Label>::From(progress);
    SlicedImage& track = Panel(progressGroup, "m_progressBar", PanelStyle::Chip, barPlace);
    Platform::RectLayoutSpec fillPlace = Fill();
    // With both horizontal anchors at 0 the fill starts with no width. ShowProgress moves the
    // right anchor, so a share of 0.25 covers a quarter of the bar whatever its width is.
    fillPlace.anchorMax = {0.0f, 1.0f};
    Platform::GameObject& fill = Node(track.GetGameObject(), "Fill", fillPlace);
    fill.AddComponent<Platform::Image>().SetColor(Palette::GOLD);
    if (auto* fillRect = fill.GetComponent<Platform::RectTransform>())
        m_progressFill = Platform::Handle<Platform::RectTransform>::From(*fillRect);
    // The gift's pieces move in the bar's frame: the gift waits at its right end and opens over its middle.
    Platform::GameObject& frame = Node(gift, "GiftFrame", barPlace);
    // An empty node with the same placement as the bar but outside the fading group; its width
    // gives the animation the bar's middle.
    m_progressBar = Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(frame));
    // Only the height of this marker is used; the horizontal position is worked out from the bar's
    // width when the animation starts.
    m_gift_target_y = Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(
        Node(frame, "m_gift_target_y", At({1.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, GIFT_TARGET_Y}))));
    Platform::GameObject& giftParticles =
        Node(frame, "m_giftParticles", At({0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, GIFT_TARGET_Y}));
    auto& stream = Confetti(giftParticles, GIFT_CONFETTI, 16.0f);
    // Unlike the victory bursts, this one is started and later stopped by the gift animation, so
    // it runs as a stream.
    stream.m_stream = true;
    stream.m_lifetime = 0.9f;
    stream.m_speedMin = 350.0f;
    stream.m_speedMax = 700.0f;
    stream.m_spread = 45.0f;
    m_giftParticles = Platform::Handle<Utility::UI::UiParticleBurst>::From(stream);
    Platform::GameObject& giftContainer = Node(frame, "m_gift_container",
                                               At({1.0f, 0.5f}, {Metrics::ICON_SIZE, Metrics::ICON_SIZE},
                                                  {Spacing::GAP + Metrics::ICON_SIZE / 2, 0.0f}));
    // The container is what moves and grows, while the group inside it fades. The box, the lid and
    // the lid's target are below it, so they all follow the gift.
    m_gift_container =
        Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(giftContainer));
    Platform::GameObject& giftGroup = Node(giftContainer, "m_giftGroup", Fill());
    m_giftGroup =
        Platform::Handle<Platform::CanvasGroup>::From(giftGroup.AddComponent<Platform::CanvasGroup>());
    Icon(giftGroup, "GiftBox", "ui/race/gift_1_box", Fill(), Platform::Color::White());
    Platform::RectLayoutSpec hinge = Fill();
    // The lid is a child of this node, so turning the node swings the lid about the hinge instead
    // of about its own centre.
    hinge.pivot = LID_HINGE;
    Platform::GameObject& lidPivot = Node(giftGroup, "m_gift_Top_pivot", hinge);
    m_gift_Top_pivot =
        Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(lidPivot));
    Platform::Image& lid =
        Icon(lidPivot, "m_gift_Top", "ui/race/gift_1_lid", Fill(), Platform::Color::White());
    m_gift_Top = Platform::Handle<Platform::Image>::From(lid);
    m_gift_Top_target = Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(
        Node(giftContainer, "m_gift_Top_target", At({0.5f, 0.5f}, {0.0f, 0.0f}, LID_TARGET))));
    // The hints inside: a hint coin with the amount beside it, hidden until the lid is off.
    Platform::GameObject& coin =
        Node(frame, "m_gift_coin_container", At({0.5f, 0.5f}, {COIN_SIZE, COIN_SIZE}, {0.0f, GIFT_TARGET_Y}));
    m_gift_coin_container =
        Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(coin));
    // Two levels again: the outer node hops to its target while this inner group scales and fades.
    // ResetGift hides it through its alpha, so the object itself stays active.
    Platform::GameObject& coinGroup = Node(coin, "m_giftCoinGroup", Fill());
    m_giftCoinGroup =
        Platform::Handle<Platform::CanvasGroup>::From(coinGroup.AddComponent<Platform::CanvasGroup>());
    Icon(coinGroup, "HintCoin", "ui/fx/coin", Fill(), Platform::Color::White());
    Platform::Label& amount = Text(coinGroup, "m_label_gift_amount", {}, TextRole::Counter,
                                   At({1.0f, 0.5f}, {COIN_SIZE * 1.5f, COIN_SIZE}, {COIN_SIZE * 0.85f, 0.0f}),
                                   Platform::HorizontalAlignment::Left);
    amount.SetColor(Palette::GOLD);
    m_label_gift_amount = Platform::Handle<Platform::Label>::From(amount);
    m_gift_coin_target = Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(
        Node(frame, "m_gift_coin_target", At({0.5f, 0.5f}, {0.0f, 0.0f}, COIN_TARGET))));

    // The player's hints, where the gift's hints fly to.
    Platform::GameObject& counter =
        Panel(giftLayout, "m_hintCounter", PanelStyle::Panel,
              At({1.0f, 1.0f}, {HINT_COUNTER_WIDTH, HINT_COUNTER_HEIGHT},
                 {-(Spacing::MARGIN + HINT_COUNTER_WIDTH / 2), -TOP - Metrics::ICON_SIZE * 0.75f}))
            .GetGameObject();
    Platform::Image& counterIcon =
        Icon(counter, "HintIcon", "ui/icons/hint",
             At({0.0f, 0.5f}, {Metrics::ICON_SIZE * 0.8f, Metrics::ICON_SIZE * 0.8f},
                {Metrics::ICON_SIZE * 0.75f, 0.0f}),
             Palette::GOLD);
    Platform::RectLayoutSpec countPlace = Fill();
    Platform::SetOffsetMin(countPlace, {Metrics::ICON_SIZE * 1.2f, 0.0f});
    Platform::SetOffsetMax(countPlace, {-Spacing::GAP, 0.0f});
    Platform::Label& count = Text(counter, "m_label_hints", {}, TextRole::Counter, countPlace);
    count.SetColor(Palette::GOLD);
    m_hintCounterLerp = Platform::Handle<Utility::UI::LerpText>::From(
        count.GetGameObject().AddComponent<Utility::UI::LerpText>());
    m_hintCounter = Platform::Handle<Platform::GameObject>::From(counter);
    // The hints fly from the gift's coin to the icon of the counter. Start subscribes to their
    // arrival, and DoGiftCollect sets them off.
    Utility::UI::FlyingIconsController& icons = BuildFlyingHints(
        giftLayout, coin, counterIcon.GetGameObject(), FLYING_HINTS, COIN_SIZE * 0.8f, 110.0f);
    m_flyingHints = Platform::Handle<Utility::UI::FlyingIconsController>::From(icons);
    // The level this win opened.
    Platform::GameObject& unlock =
        Panel(column, "m_levelUnlock", PanelStyle::Panel, TopBand(UNLOCK_HEIGHT, BLOCKS_TOP)).GetGameObject();
    Icon(unlock, "UnlockIcon", "ui/icons/unlock",
         At({0.0f, 0.5f}, {Metrics::ICON_SIZE, Metrics::ICON_SIZE},
            {Spacing::MARGIN + Metrics::ICON_SIZE / 2, 0.0f}),
         Palette::GOLD);
    Platform::RectLayoutSpec unlockText = Fill();
    Platform::SetOffsetMin(unlockText, {Spacing::MARGIN + Metrics::ICON_SIZE + Spacing::GAP, 0.0f});
    Platform::SetOffsetMax(unlockText, {-Spacing::MARGIN, 0.0f});
    Platform::Label& unlockLabel = Text(unlock, "m_label_level_unlock", {}, TextRole::Body, unlockText,
                                        Platform::HorizontalAlignment::Left);
    unlockLabel.SetWordWrap(true);
    unlockLabel.SetAutoSize(true);
    unlockLabel.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::BODY);
    m_label_level_unlock = Platform::Handle<Platform::Label>::From(unlockLabel);
    m_levelUnlock = Platform::Handle<Platform::GameObject>::From(unlock);

    // Where the race's notification panel slides in; empty until the events area fills it.
    Platform::GameObject& slot = Node(column, "m_eventSlot", TopBand(EVENT_SLOT_HEIGHT, BLOCKS_TOP));
    slot.SetActive(false);
    m_eventSlot = Platform::Handle<Platform::GameObject>::From(slot);
    // The race's notification panel lives in that slot.
    const Platform::Handle<EventNotificationPanel> panel = EventNotificationPanel::Attach(*this, slot);
    // The panel is reached through these three functions, so the rest of the screen does not
    // depend on its type. Without a race handler there is nothing to display.
    m_eventPanel.canDisplay = [] {
        const GameEvents::HorseRaceEventHandler* race =
            GameEvents::GameEventsManager::horseRaceEventHandler();
        return race != nullptr && race->CanDisplayEventNotification();
    };
    // The handle is captured instead of a pointer, so once the panel is gone the call does
    // nothing, and onShown is then not run either.
    m_eventPanel.display = [panel](Platform::GameObject& /*slot*/, bool show, std::function<void()> onShown) {
        if (EventNotificationPanel* live = panel.Get()) live->Display(show, std::move(onShown));
    };
    m_eventPanel.playScoreAnimation = [panel] {
        if (EventNotificationPanel* live = panel.Get()) live->PlayHorseScoreAnimation({});
    };

    // The main layout's buttons, and the gift layout's own: the same two, each in a group that fades, and
    // the collect button in the play-on button's place.
    Platform::GameObject& mainLayout = Node(column, "m_mainLayoutContainer", Fill());
    m_mainLayoutContainer = Platform::Handle<Platform::GameObject>::From(mainLayout);
    // Shared by the play-on button of both layouts and by the collect button, so that they replace
    // one another on the same spot. The replay button sits one gap above it.
    const Platform::RectLayoutSpec playOnPlace = BottomBand(Metrics::BUTTON_HEIGHT, BUTTON_BOTTOM, 0.0f);
    const Platform::RectLayoutSpec replayPlace =
        BottomBand(Metrics::BUTTON_HEIGHT, BUTTON_BOTTOM + Metrics::BUTTON_HEIGHT + Spacing::GAP, 0.0f);
    // Makes the play-on button for either layout, with the same handler in both. It gets no text
    // here because the wording depends on the game mode and the result; Refresh sets it from
    // m_shown.playOnKey.
    const auto playOnButton = [this](Platform::GameObject& parent, std::string name,
                                     const Platform::RectLayoutSpec& place) {
        ThemedButton playOn =
            Theme::Button(parent, std::move(name), {}, ButtonStyle::Primary, place, "ui/icons/play");
        playOn.button->ev_OnClick
            .Subscribe([this] {
                Context().PlaySound(Audio::SoundType::Tap);
                Context().Breadcrumb("Tap: New Game (GameOverview)");
                DoNewGame();
            })
            .Detach();
        // The play and rewind signs read as on a player's controls in every language.
        if (playOn.icon != nullptr) playOn.icon->GetGameObject().AddComponent<KeepUnmirrored>();
        return playOn;
    };
    // The replay button's wording is the same for each mode, so its text is bound to a key once,
    // unlike that of the play-on button.
    const auto replayButton = [this](Platform::GameObject& parent, std::string name,
                                     const Platform::RectLayoutSpec& place) {
        ThemedButton replay =
            Theme::Button(parent, std::move(name), {}, ButtonStyle::Secondary, place, "ui/icons/replay");
        replay.button->ev_OnClick
            .Subscribe([this] {
                Context().PlaySound(Audio::SoundType::Tap);
                Context().Breadcrumb("Tap: Game View (GameOverview)");
                DoGameView();
            })
            .Detach();
        if (replay.label != nullptr) BindText(*replay.label, "replay_upper");
        if (replay.icon != nullptr) replay.icon->GetGameObject().AddComponent<KeepUnmirrored>();
        return replay;
    };
    // Creates a node with a canvas group, stores the group in the handle passed by reference and
    // returns the node, so that a call can be used directly as the parent of a new button. The
    // group carries the fade and the button inside it the scaling.
    const auto group = [](Platform::GameObject& parent, std::string name,
                          const Platform::RectLayoutSpec& place,
                          Platform::Handle<Platform::CanvasGroup>& handle) -> Platform::GameObject& {
        Platform::GameObject& node = Node(parent, std::move(name), place);
        handle = Platform::Handle<Platform::CanvasGroup>::From(node.AddComponent<Platform::CanvasGroup>());
        return node;
    };

    const ThemedButton playOn = playOnButton(mainLayout, "m_button_main_NewGame", playOnPlace);
    m_button_main_NewGame = Platform::Handle<Platform::GameObject>::From(*playOn.object);
    if (playOn.label != nullptr)
        m_label_main_newGame = Platform::Handle<Platform::Label>::From(*playOn.label);
    m_button_main_gameView = Platform::Handle<Platform::GameObject>::From(
        *replayButton(mainLayout, "m_button_main_gameView", replayPlace).object);

    // The button fills its group, so the placement is given to the group alone.
    const ThemedButton giftPlayOn = playOnButton(
        group(giftLayout, "m_gift_button_group_newGame", playOnPlace, m_gift_button_group_newGame),
        "m_button_gift_NewGame", Fill());
    m_button_gift_NewGame = Platform::Handle<Platform::GameObject>::From(*giftPlayOn.object);
    if (giftPlayOn.label != nullptr)
        m_label_gift_newGame = Platform::Handle<Platform::Label>::From(*giftPlayOn.label);
    m_button_gift_gameView = Platform::Handle<Platform::GameObject>::From(
        *replayButton(
             group(giftLayout, "m_gift_button_group_gameview", replayPlace, m_gift_button_group_gameview),
             "m_button_gift_gameView", Fill())
             .object);
    ThemedButton collect = Theme::Button(
        group(giftLayout, "m_gift_button_group_collect", playOnPlace, m_gift_button_group_collect),
        "m_button_gift_collect", {}, ButtonStyle::Primary, Fill(), "ui/icons/gift");
    collect.button->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            Context().Breadcrumb("Tap: Collect (GameOverview)");
            DoGiftCollect();
        })
        .Detach();
    if (collect.label != nullptr) BindText(*collect.label, "claim_upper");
    m_button_gift_collect = Platform::Handle<Platform::GameObject>::From(*collect.object);
    // Collect shares the play-on button's place and would cover it, so it stays off until
    // PlayGiftAnimation brings it in.
    collect.object->SetActive(false);

    // The victory's confetti, thrown up from both sides of the result's picture, over everything else.
    for (int side = 0; side < 2; ++side) {
        // 0.55 of the 380 unit picture is 209, which puts each spot 19 units outside the picture's
        // edge.
        const float x = side == 0 ? -PICTURE_SIZE * 0.55f : PICTURE_SIZE * 0.55f;
        Platform::GameObject& spot = Node(column, fmt::format("m_particles_{}", side),
                                          At({0.5f, 1.0f}, {0.0f, 0.0f}, {x, -TOP - PICTURE_SIZE}));
        auto& burst = Confetti(spot, VICTORY_CONFETTI, 22.0f);
        // The two directions mirror each other about 90, and the seeds differ by one so that the
        // sides do not repeat the same pattern.
        burst.m_direction = side == 0 ? 75.0f : 105.0f;
        burst.m_spread = 25.0f;
        burst.SetSeed(0x5EED0u + static_cast<std::uint64_t>(side));
        m_particles.push_back(Platform::Handle<Utility::UI::UiParticleBurst>::From(burst));
    }

    // Hidden until ProcessLayout knows which of them the game calls for.
    elo.SetActive(false);
    giftLayout.SetActive(false);
    unlock.SetActive(false);
}

// Sets up the subscriptions and notes where the gift's moving parts rest, so that ResetGift can
// put them back after an animation has moved them.
void GameOverviewScreen::Start() {
    ScreenBase::Start();
    // A new language rebuilds the texts without animation, so the Elo and gift sequences do not
    // start again. Before the first layout there is nothing to rebuild, and only Refresh runs.
    m_languageChanged = Context().OnLanguageChanged([this] {
        if (m_laidOut) ProcessLayout(false);
        Refresh();
    });
    // The stored amount already includes the gift, so the first arriving hint starts the count
    // towards the full total, and later arrivals aim at the same number.
    if (Utility::UI::FlyingIconsController* icons = m_flyingHints.Get())
        m_hintArrived = icons->m_OnTargetReached.Subscribe([this] {
            if (Utility::UI::LerpText* lerp = m_hintCounterLerp.Get())
                lerp->AnimateTo(CurrentHints(), static_cast<float>(HINT_COUNT_TIME));
        });
    if (Platform::RectTransform* giftContainer = m_gift_container.Get())
        m_giftContainerStart = giftContainer->AnchoredPosition();
    if (Platform::RectTransform* pivot = m_gift_Top_pivot.Get())
        m_giftTopPivotStart = pivot->AnchoredPosition();
    if (Platform::RectTransform* coin = m_gift_coin_container.Get())
        m_giftCoinStart = coin->AnchoredPosition();
}

// Both callbacks capture this, so they are dropped before the base class tears the screen down.
void GameOverviewScreen::OnDestroy() {
    m_languageChanged.Unsubscribe();
    m_hintArrived.Unsubscribe();
    ScreenBase::OnDestroy();
}

// Without a gameplay manager the mode is None, which ProcessLayout and DoNewGame handle in their
// default branches.
GameMode GameOverviewScreen::Mode() const {
    return Gameplay::Core::GameplayManager::HasInstance()
               ? Gameplay::Core::GameplayManager::Instance()->selectedGameMode()
               : GameMode::None;
}

bool GameOverviewScreen::VictoryDisplay() const {
    const Data::GameOverviewScreenData* record = Context().records.gameOverview;
    return record != nullptr && record->Victory;
}

// Tells whether the race panel may open now: this screen is up, the game was won and the panel is
// not open yet. The two functions are tested for being set before canDisplay is called, since
// calling an empty std::function throws.
bool GameOverviewScreen::Event_HorseRace_CanDisplayNotification() const {
    const ScreenManager* screens = Screens();
    return screens != nullptr && screens->isDisplayingScreen(ScreenType::GameOverview, true) &&
           !m_eventPanelDisplayed && VictoryDisplay() && m_eventPanel.display && m_eventPanel.canDisplay &&
           m_eventPanel.canDisplay();
}

// Showing lays the content out before the base class brings the screen up, while hiding lets the
// base class go first and then clears what may still be running.
void GameOverviewScreen::Display(bool display, bool forced) {
    if (display) {
        m_leaving = false;
        ApplyDirection(Context().RightToLeft());
        Data::GameOverviewScreenData* record = Context().records.gameOverview;
        // The flag marks a record that has not been shown yet. It is removed after the first
        // layout, so coming back from the replay shows the same result without running the
        // animations, the sound or the confetti again.
        if (record != nullptr && record->InitialDisplay) {
            // The layout has to come before the two removals below, because LayoutLevelUnlock
            // reads the unlocked level from the record.
            ProcessLayout(true);
            record->RemoveInitialDisplayFlag();
            // The unlock shows with the layout of its game only.
            record->RemoveUnlockedLevel();
            if (record->Victory) Invoke(WIN_SOUND_DELAY, [this] { PlayVictory(); });
        }
        ScreenBase::Display(display, forced);
        return;
    }
    ScreenBase::Display(display, forced);
    // Stops confetti that is still in the air and closes the race panel, so neither is left over
    // the next time the screen shows.
    for (const Platform::Handle<Utility::UI::UiParticleBurst>& burst : m_particles)
        if (Utility::UI::UiParticleBurst* live = burst.Get()) live->Clear();
    DisplayEventPanel(false);
}

// Sets the play-on text in both layouts, whichever is visible, and opens the race panel if it has
// become possible. The key is empty before the first layout, and the labels are then left alone.
void GameOverviewScreen::Refresh() {
    if (!m_shown.playOnKey.empty())
        for (const Platform::Handle<Platform::Label>& handle : {m_label_main_newGame, m_label_gift_newGame})
            if (Platform::Label* label = handle.Get()) label->SetText(Localized(m_shown.playOnKey));
    if (Event_HorseRace_CanDisplayNotification()) DisplayEventPanel(true);
}

// Opens or closes the race panel. A request for the state it is already in does nothing, so
// Refresh can ask as often as it likes.
void GameOverviewScreen::DisplayEventPanel(bool show) {
    Platform::GameObject* slot = m_eventSlot.Get();
    if (slot == nullptr || !m_eventPanel.display || show == m_eventPanelDisplayed) return;
    // Recorded before the panel is called, so a Refresh that comes in during the call finds the
    // panel open and does not open it a second time.
    m_eventPanelDisplayed = show;
    slot->SetActive(show);
    if (!show) {
        m_eventPanel.display(*slot, false, {});
        return;
    }
    // Runs once the panel reports that it is in place. The record's flag is taken away before the
    // score animation starts, so the points of one game are animated once, even if the panel opens
    // again.
    m_eventPanel.display(*slot, true, [this] {
        Data::GameOverviewScreenData* record = Context().records.gameOverview;
        if (record == nullptr || !record->Event_HorseRaceScoreAdded) return;
        record->RemoveEventFlag_HorseRace();
        if (m_eventPanel.playScoreAnimation) m_eventPanel.playScoreAnimation();
    });
}

// Collects the bursts that still exist; the pointers are not owned and hold only as long as the
// screen's objects do.
std::vector<const Utility::UI::UiParticleBurst*> GameOverviewScreen::particles() const {
    std::vector<const Utility::UI::UiParticleBurst*> bursts;
    for (const Platform::Handle<Utility::UI::UiParticleBurst>& burst : m_particles)
        if (const Utility::UI::UiParticleBurst* live = burst.Get()) bursts.push_back(live);
    return bursts;
}

std::int32_t GameOverviewScreen::CurrentHints() const {
    if (Context().data == nullptr || !Data::DataManager::HasInstance()) return 0;
    return Data::DataManager::userData().Inventory().Hints().GetValue();
}

// Rebuilds m_shown and every text from the current record. With animate it also resets the
// sequence flags and starts the Elo and gift animations; without it, as after a language change,
// only the contents are renewed. Without a record nothing changes.
void GameOverviewScreen::ProcessLayout(bool animate) {
    const Data::GameOverviewScreenData* record = Context().records.gameOverview;
    if (record == nullptr) return;
    m_laidOut = true;
    // Cleared as a whole so that no text of the previous game survives. The progress of the
    // sequences is kept in separate members, which a rebuild without animation must not touch.
    m_shown = Shown{};

    m_shown.title = Localized(record->Title);
    // The description is a list of text keys separated by white space. Each is translated on its
    // own and the results are joined by single spaces, so "key_a key_b" becomes two sentences in a
    // row; an empty description gives an empty text.
    std::istringstream parts(record->Description);
    for (std::string part; parts >> part;) {
        if (!m_shown.description.empty()) m_shown.description += ' ';
        m_shown.description += Localized(part);
    }
    if (auto* title = m_title.Get()) title->SetText(m_shown.title);
    if (auto* description = m_description.Get()) description->SetText(m_shown.description);
    // Victory is tested first, then draw; anything else counts as a defeat.
    if (auto* picture = m_resultPicture.Get())
        picture->SetSprite(UiSprite(record->Victory ? "ui/results/victory"
                                    : record->Draw  ? "ui/results/draw"
                                                    : "ui/results/defeat"));

    const GameMode mode = Mode();
    // A lesson offers no replay here, so its main layout keeps only the play-on button.
    m_shown.replayShown = mode != GameMode::LearningLessons;
    switch (mode) {
    case GameMode::HumanVSAI:
        m_shown.playOnKey = "new_game_upper";
        m_shown.victoryColour = record->Victory;
        break;
    case GameMode::Puzzles:
        m_shown.playOnKey = record->Victory ? "next_level_upper" : "try_again_upper";
        m_shown.victoryColour = record->Victory;
        break;
    // A lesson's title is coloured unless it ended in a draw, whatever Victory says; the other
    // modes go by Victory or use no colour.
    case GameMode::LearningLessons:
        m_shown.playOnKey = "next_lesson_upper";
        m_shown.victoryColour = !record->Draw;
        break;
    default:
        m_shown.playOnKey = "new_game_upper";
        m_shown.victoryColour = false;
        break;
    }
    if (auto* title = m_title.Get()) {
        const bool coloured = mode != GameMode::HumanVSHuman && mode != GameMode::None;
        title->SetColor(coloured && m_shown.victoryColour ? Palette::GOLD : Palette::TEXT_PRIMARY);
    }
    if (auto* replay = m_button_main_gameView.Get()) replay->SetActive(m_shown.replayShown);

    const bool computer = mode == GameMode::HumanVSAI;
    // Both special blocks belong to games against the computer: the Elo needs the test group as
    // well, and the gift needs a win. A lost game in the Elo group therefore shows the rating
    // above the plain buttons.
    SetTopLayout(computer && InEloGroup(Context()) ? TopLayoutType::ELo : TopLayoutType::Main);
    SetBottomLayout(computer && record->Victory ? BottomLayoutType::Gifts : BottomLayoutType::Main);
    if (animate) {
        // A language change later keeps the Elo's fade where the gift left it.
        if (auto* fade = m_eloFadeGroup.Get(); fade != nullptr && m_shown.top == TopLayoutType::ELo)
            fade->SetAlpha(1.0f);
        // Without an Elo block that half counts as done at once, since otherwise the gift would
        // wait for a sequence that does not run. These flags must be set before LayoutElo and
        // LayoutGift, which may already change them.
        m_eloSequenceDone = m_shown.top != TopLayoutType::ELo;
        m_giftBarFilled = false;
        m_giftPlayed = false;
    }
    if (m_shown.top == TopLayoutType::ELo) LayoutElo(animate);
    if (m_shown.bottom == BottomLayoutType::Gifts)
        LayoutGift(Unlockeables::UnlockeablesController::Default().result(), animate);
    // Has to run before the stacking below, which leaves out blocks that are not active.
    LayoutLevelUnlock();

    // The shown blocks one under the other, the event slot last.
    float top = BLOCKS_TOP;
    // Places a visible block and moves the top down by its height and a gap. With the Elo and an
    // unlock shown, the Elo sits at BLOCKS_TOP, the unlock 300 plus a gap below that, and the
    // event slot another 150 plus a gap further down.
    const auto stack = [&top](Platform::GameObject* block, float height) {
        if (block == nullptr || !block->ActiveSelf()) return;
        Place(block, top, height);
        top += height + Spacing::GAP;
    };
    stack(m_eloGroup.Get(), ELO_HEIGHT);
    // The gift panel stays active in itself when its layout container is switched off, so the
    // active test in stack is not enough and the layout type is checked here.
    if (m_shown.bottom == BottomLayoutType::Gifts) stack(m_giftPanel.Get(), GIFT_HEIGHT);
    stack(m_levelUnlock.Get(), UNLOCK_HEIGHT);
    // The slot is placed even while it is hidden, so the race panel finds the right spot whenever
    // it opens.
    Place(m_eventSlot.Get(), top, EVENT_SLOT_HEIGHT);
    Refresh();
}

void GameOverviewScreen::SetTopLayout(TopLayoutType type) {
    m_shown.top = type;
    if (auto* elo = m_eloGroup.Get()) elo->SetActive(type == TopLayoutType::ELo);
}

// Exactly one of the two button layouts is active at a time; both have their play-on button in the
// same place, so showing both would stack them.
void GameOverviewScreen::SetBottomLayout(BottomLayoutType type) {
    m_shown.bottom = type;
    if (auto* gift = m_giftLayoutContainer.Get()) gift->SetActive(type == BottomLayoutType::Gifts);
    if (auto* main = m_mainLayoutContainer.Get()) main->SetActive(type == BottomLayoutType::Main);
}

// Writes the change and the rating, then, with animate, lets the change fly into the rating. In
// either case the texts are set first, so they are right even when no sequence runs.
void GameOverviewScreen::LayoutElo(bool animate) {
    const Data::GameOverviewScreenData* record = Context().records.gameOverview;
    if (record == nullptr) return;
    // The value is passed without its sign, and the choice of key and colour carries it: -12 gives
    // 12 in the negative text in red. A change of 0 takes the positive branch in gold.
    const std::int32_t change = record->EloChange;
    m_shown.eloChange =
        change < 0
            ? "<style=red_text>" +
                  Localized("summary_negative_value", {{"{value}", std::to_string(std::abs(change))}}) +
                  "</style>"
            : "<style=gold_text>" +
                  Localized("summary_positive_value", {{"{value}", std::to_string(change)}}) + "</style>";
    m_shown.eloFrom = record->PreviousPlayerElo;
    // The rating the judge stored; without the data, the record's own sum.
    m_shown.eloTo = Context().data != nullptr && Data::DataManager::HasInstance()
                        ? Data::DataManager::userData().Stats().player_elo
                        : record->PreviousPlayerElo + change;
    const auto eloText = [this](std::int32_t elo) {
        return Localized("your_elo_value", {{"{value}", std::to_string(elo)}});
    };
    Platform::Label* changeLabel = m_text_elo_change.Get();
    Platform::Label* player = m_text_elo_player.Get();
    if (changeLabel != nullptr) changeLabel->SetText(m_shown.eloChange);
    // During the animation the old rating has to stay until the pop. Once the sequence is done, a
    // rebuild for a new language shows the new rating straight away.
    if (player != nullptr) player->SetText(eloText(m_eloSequenceDone ? m_shown.eloTo : m_shown.eloFrom));
    Platform::RectTransform* source = m_animSource_elo_change.Get();
    Platform::RectTransform* target = m_animTarget_elo_change.Get();
    Platform::RectTransform* changeRect =
        changeLabel != nullptr ? changeLabel->GetGameObject().GetComponent<Platform::RectTransform>()
                               : nullptr;
    // When a part is missing the sequence is skipped but still reported as done, because the gift
    // waits for it. Without animate nothing is reported, as that would interfere with a sequence
    // still running.
    if (!animate || changeLabel == nullptr || player == nullptr || source == nullptr || target == nullptr ||
        changeRect == nullptr) {
        if (animate) OnEloSequenceDone();
        return;
    }

    Platform::GameObject& changeObject = changeLabel->GetGameObject();
    // Tweens left from an earlier layout would go on changing the values set below, so they are
    // ended first.
    GetRuntime().Tweens().KillTarget(changeObject);
    GetRuntime().Tweens().KillTarget(player->GetGameObject());
    changeLabel->SetAlpha(0.0f);
    SetScale(changeObject, ELO_CHANGE_START_SCALE);
    SetScale(player->GetGameObject(), 1.0f);
    changeRect->SetAnchoredPosition(source->AnchoredPosition());
    const Platform::Vector2 risen = source->AnchoredPosition() + Platform::Vector2{0.0f, ELO_RISE};

    Platform::SequencePtr sequence = Utility::UI::TimelineSequence(changeObject);
    const double shown = ELO_WAIT;
    // The steps in seconds: appear at 0.7, shrink and fly from 1.5 to 2.0, fade out by 2.2. The
    // pop is then due at 0.9 of 2.2, which is 1.98, so the rating reacts just before the change
    // arrives.
    const double shrink = shown + ELO_FADE_IN;
    sequence->Insert(shown, Utility::UI::FadeGraphic(*changeLabel, 1.0f, ELO_FADE_IN));
    sequence->Insert(shown, Utility::UI::MoveAnchored(*changeRect, risen, ELO_GROW));
    sequence->Insert(shown, Utility::UI::ScaleUniform(changeObject, ELO_CHANGE_BIG_SCALE, ELO_GROW));
    sequence->Insert(shrink, Utility::UI::ScaleUniform(changeObject, ELO_CHANGE_START_SCALE, ELO_SHRINK));
    sequence->Insert(shrink, Utility::UI::MoveAnchored(*changeRect, target->AnchoredPosition(), ELO_SHRINK));
    sequence->Insert(shrink, Utility::UI::FadeGraphic(*changeLabel, 0.0f, ELO_FADE_OUT));
    // The rating pops as the change reaches it, and shows its new value at the top of the pop.
    const double pop = 0.9 * sequence->LoopDuration();
    Platform::GameObject& playerObject = player->GetGameObject();
    sequence->Insert(pop, Utility::UI::ScaleUniform(playerObject, ELO_POP_SCALE, ELO_POP)
                              ->SetEase(Platform::Ease::Linear)
                              .shared_from_this());
    // Copied, since m_shown may be rebuilt before the callback runs. At 2.23 s the rating switches
    // to this value and the header is refreshed at the same moment, so the two agree; by 2.48 s
    // the rating is back at its normal size.
    const std::int32_t newElo = m_shown.eloTo;
    sequence->InsertCallback(pop + ELO_POP, [this, eloText, newElo] {
        if (Platform::Label* label = m_text_elo_player.Get()) label->SetText(eloText(newElo));
        if (ScreenManager* screens = Screens())
            if (ScreenBase* header = screens->headerScreen()) header->Refresh();
    });
    sequence->Insert(pop + ELO_POP, Utility::UI::ScaleUniform(playerObject, 1.0f, ELO_POP)
                                        ->SetEase(Platform::Ease::Linear)
                                        .shared_from_this());
    sequence->OnComplete([this] { OnEloSequenceDone(); });
}

// One of two gates for the gift. The bar may fill before or after the Elo sequence ends, so each
// side sets its flag and checks the other's, and the later one starts the gift.
void GameOverviewScreen::OnEloSequenceDone() {
    m_eloSequenceDone = true;
    if (m_giftBarFilled && m_shown.giftReward) PlayGiftAnimation();
}

// Shows the wins towards the next gift and, with animate, fills the bar from the share before this
// game to the share after it. Without animate only the texts change, which leaves a running or
// finished gift sequence as it is.
void GameOverviewScreen::LayoutGift(const Unlockeables::UnlockeableResult& result, bool animate) {
    m_shown.giftProgress =
        Localized("won_games_progression", {{"{value_one}", std::to_string(result.currentProgressAmount())},
                                            {"{value_two}", std::to_string(result.maxProgressAmount())}});
    // Kept between 0 and 1 so that the fill can never leave its track.
    m_shown.progressFrom = std::clamp(result.previousBarProgress(), 0.0f, 1.0f);
    m_shown.progressTo = std::clamp(result.currentBarProgress(), 0.0f, 1.0f);
    m_shown.giftReward = result.hasReward();
    if (m_shown.giftReward)
        m_shown.giftAmount = Localized("n_times_value", {{"{value}", std::to_string(result.rewardAmount())}});
    if (auto* label = m_label_gift_progress.Get()) label->SetText(m_shown.giftProgress);
    if (auto* amount = m_label_gift_amount.Get()) amount->SetText(m_shown.giftAmount);
    if (!animate) return;

    // Clears what the previous gift left before the new start values are set. The counter then
    // begins without the reward, which is already stored: with 12 hints and a reward of 3 it shows
    // 9 until the hints fly in.
    ResetGift();
    // The counter shows the hints before the gift's until they fly in.
    ShowHintCount(CurrentHints() - (m_shown.giftReward ? result.rewardAmount() : 0));
    // Puts the buttons back at full size at once, ending any fade still running. If a reward is
    // due they are faded out again at the end of this method, to make room for the collect button.
    EnableGiftLayout_MainButtons(true, false);
    ShowProgress(m_shown.progressFrom);
    if (auto* fill = m_progressFill.Get()) {
        const auto tween = GetRuntime().Tweens().To<float>(
            Platform::Owner(fill->GetGameObject()), m_shown.progressFrom, m_shown.progressTo, PROGRESS_TIME,
            [this](const float& share) { ShowProgress(share); });
        if (tween) {
            // The bar waits a moment before it fills, and its completion is the other gate for the
            // gift.
            tween->SetDelay(PROGRESS_DELAY).SetEase(Platform::Ease::OutQuad);
            tween->OnComplete([this] { OnGiftBarFilled(); });
        }
    }
    if (m_shown.giftReward) EnableGiftLayout_MainButtons(false, true);
}

// The counterpart of OnEloSequenceDone. Without a reward the bar just stays filled and the buttons
// remain.
void GameOverviewScreen::OnGiftBarFilled() {
    m_giftBarFilled = true;
    if (m_eloSequenceDone && m_shown.giftReward) PlayGiftAnimation();
}

// Sets the number directly, without counting. It is kept at 0 or above, because taking the reward
// off the stored hints could otherwise give a negative start.
void GameOverviewScreen::ShowHintCount(std::int32_t hints) {
    if (Utility::UI::LerpText* lerp = m_hintCounterLerp.Get())
        if (Platform::Label* label = lerp->TmpText()) label->SetText(std::to_string(std::max(0, hints)));
}

// Returns each part that PlayGiftAnimation and DoGiftCollect move, turn, scale or fade to its
// state before the gift opens. A new step in those sequences that changes another property needs
// its reset here.
void GameOverviewScreen::ResetGift() {
    Platform::TweenManager& tweens = GetRuntime().Tweens();
    // The sequences are ended before the values are restored, since a running tween would
    // overwrite them on its next step.
    tweens.Kill(std::string(ID_ANIM_GIFT));
    tweens.Kill(std::string(ID_ANIM_GIFT_COLLECT_BUTTON));
    if (Platform::Label* label = m_label_gift_progress.Get()) label->SetColor(Platform::Color::White());
    if (Platform::CanvasGroup* group = m_progressBarGroup.Get()) group->SetAlpha(1.0f);
    if (Platform::RectTransform* gift = m_gift_container.Get()) {
        SetScale(gift->GetGameObject(), 1.0f);
        gift->SetAnchoredPosition(m_giftContainerStart);
    }
    if (Platform::CanvasGroup* group = m_giftGroup.Get()) group->SetAlpha(1.0f);
    if (Platform::RectTransform* pivot = m_gift_Top_pivot.Get()) {
        // The lid turns and moves through this pivot, so both its angle and its position are
        // undone here; the lid's own size and colour follow below.
        pivot->GetGameObject().GetTransform().SetLocalEulerAngles({});
        pivot->SetAnchoredPosition(m_giftTopPivotStart);
    }
    if (Platform::Image* lid = m_gift_Top.Get()) {
        SetScale(lid->GetGameObject(), 1.0f);
        lid->SetColor(Platform::Color::White());
    }
    if (Platform::CanvasGroup* coin = m_giftCoinGroup.Get()) {
        // The coin is hidden through its alpha until the lid is off.
        coin->SetAlpha(0.0f);
        SetScale(coin->GetGameObject(), 1.0f);
    }
    if (Platform::RectTransform* coin = m_gift_coin_container.Get())
        coin->SetAnchoredPosition(m_giftCoinStart);
    if (Utility::UI::UiParticleBurst* stream = m_giftParticles.Get()) stream->Clear();
    if (Platform::GameObject* collect = m_button_gift_collect.Get()) collect->SetActive(false);
}

void GameOverviewScreen::PlayGiftAnimation() {
    Platform::CanvasGroup* progress = m_progressBarGroup.Get();
    Platform::RectTransform* bar = m_progressBar.Get();
    Platform::RectTransform* gift = m_gift_container.Get();
    Platform::RectTransform* targetY = m_gift_target_y.Get();
    Platform::CanvasGroup* giftGroup = m_giftGroup.Get();
    Platform::RectTransform* pivot = m_gift_Top_pivot.Get();
    Platform::RectTransform* lidTarget = m_gift_Top_target.Get();
    Platform::Image* lid = m_gift_Top.Get();
    Platform::CanvasGroup* coinGroup = m_giftCoinGroup.Get();
    Platform::RectTransform* coin = m_gift_coin_container.Get();
    Platform::RectTransform* coinTarget = m_gift_coin_target.Get();
    Platform::GameObject* collect = m_button_gift_collect.Get();
    Platform::CanvasGroup* collectGroup = m_gift_button_group_collect.Get();
    // All parts are checked before anything is marked or changed, so the animation runs as a whole
    // or not at all. m_giftPlayed makes it run once per layout with animation, which is where the
    // flag is cleared.
    if (m_giftPlayed || progress == nullptr || bar == nullptr || gift == nullptr || targetY == nullptr ||
        giftGroup == nullptr || pivot == nullptr || lidTarget == nullptr || lid == nullptr ||
        coinGroup == nullptr || coin == nullptr || coinTarget == nullptr || collect == nullptr ||
        collectGroup == nullptr)
        return;
    m_giftPlayed = true;
    Platform::TweenManager& tweens = GetRuntime().Tweens();
    tweens.Kill(std::string(ID_ANIM_GIFT));
    Platform::SequencePtr sequence = Utility::UI::TimelineSequence(screenObj()->GetGameObject());
    // The id lets ResetGift end this sequence by name when a new game is laid out.
    sequence->SetId(std::string(ID_ANIM_GIFT));

    // The bar and its text go (and the Elo with them).
    sequence->Insert(0.0, Utility::UI::FadeCanvasGroup(*progress, 0.0f, 0.5));
    if (m_shown.top == TopLayoutType::ELo)
        if (Platform::CanvasGroup* elo = m_eloFadeGroup.Get())
            sequence->Insert(0.0, Utility::UI::FadeCanvasGroup(*elo, 0.0f, 0.5));
    // The gift moves to the bar's middle and grows.
    const double grow = 0.5;
    // The gift is anchored to the bar's right end, so half the width to the left is the middle:
    // for a bar 600 wide that is -300. The width is read here because it depends on the screen.
    const Platform::Vector2 middle = {-0.5f * bar->GetRect().width, targetY->AnchoredPosition().y};
    sequence->Insert(
        grow,
        Utility::UI::MoveAnchored(*gift, middle, 0.3)->SetEase(Platform::Ease::OutQuad).shared_from_this());
    sequence->Insert(grow, Utility::UI::ScaleUniform(gift->GetGameObject(), 1.95f, 0.7)
                               ->SetEase(Platform::Ease::OutBack)
                               .shared_from_this());
    // The lid swings open about its hinge and flies off, shrinking and fading.
    const double open = grow + 0.7 + 0.25;
    // The lid's target is given from the gift's centre but the node that moves has its pivot at
    // the hinge, so the hinge's distance from the centre is taken off. In gift sizes, (0.9, 0.5)
    // less (0.35, -0.05) leaves a move to (0.55, 0.55).
    const Platform::Vector2 hingeOffset = {(LID_HINGE.x - 0.5f) * Metrics::ICON_SIZE,
                                           (LID_HINGE.y - 0.5f) * Metrics::ICON_SIZE};
    sequence->Insert(open, tweens.Rotate(pivot->GetGameObject(), {0.0f, 0.0f, -140.0f}, 0.4));
    // The confetti starts once the lid has finished its turn, 0.4 s after it begins to open.
    sequence->InsertCallback(open + 0.4, [this] {
        if (Utility::UI::UiParticleBurst* stream = m_giftParticles.Get()) stream->Play();
    });
    sequence->Insert(open,
                     Utility::UI::MoveAnchored(*pivot, lidTarget->AnchoredPosition() - hingeOffset, 0.5));
    sequence->Insert(open, Utility::UI::ScaleUniform(lid->GetGameObject(), 0.65f, 0.35));
    sequence->Insert(
        open + 0.22,
        Utility::UI::FadeGraphic(*lid, 0.0f, 0.5)->SetEase(Platform::Ease::OutQuart).shared_from_this());
    // The hint coin comes out and hops down; the gift fades away behind it.
    const double coinOut = open + 0.22 + 0.5 + 0.25;
    // ResetGift leaves the coin at full size, so it is made small right before it fades in and
    // then grows back to 1. This is done on the timeline and not up front, with the group looked
    // up again when the moment comes.
    sequence->InsertCallback(coinOut, [this] {
        if (Platform::CanvasGroup* group = m_giftCoinGroup.Get()) SetScale(group->GetGameObject(), 0.55f);
    });
    sequence->Insert(coinOut, Utility::UI::FadeCanvasGroup(*coinGroup, 1.0f, 0.36));
    sequence->Insert(coinOut + 0.1,
                     Utility::UI::MoveAnchored(*coin, coinTarget->AnchoredPosition(), 0.6, COIN_JUMP_HEIGHT));
    sequence->Insert(coinOut + 0.1, Utility::UI::ScaleUniform(coinGroup->GetGameObject(), 1.0f, 0.35));
    sequence->Insert(coinOut + 0.4, Utility::UI::FadeCanvasGroup(*giftGroup, 0.0f, 0.35));
    sequence->InsertCallback(coinOut + 0.75, [this] {
        if (Utility::UI::UiParticleBurst* stream = m_giftParticles.Get()) stream->Stop();
    });
    // The collect button appears where the play-on button was.
    const double collectIn = coinOut + 0.75 + 0.2;
    // The button becomes active, small and transparent at the moment its fade begins. It takes no
    // taps until the fade is complete, as DoGiftCollect goes by that state.
    sequence->InsertCallback(collectIn, [this] {
        Platform::GameObject* button = m_button_gift_collect.Get();
        Platform::CanvasGroup* group = m_gift_button_group_collect.Get();
        if (button == nullptr || group == nullptr) return;
        button->SetActive(true);
        SetInteractable(button, false);
        group->SetAlpha(0.0f);
        SetScale(*button, 0.7f);
    });
    sequence->Insert(collectIn,
                     Utility::UI::FadeCanvasGroup(*collectGroup, 1.0f, 0.4)
                         ->OnComplete([this] { SetInteractable(m_button_gift_collect.Get(), true); })
                         .shared_from_this());
    sequence->Insert(
        collectIn,
        Utility::UI::ScaleUniform(*collect, 1.0f, 0.35)->SetEase(Platform::Ease::OutBack).shared_from_this());
}

// Shows or hides the gift layout's replay and play-on buttons, at once or with the play-on button
// following slightly later. The animated run ends with the buttons usable when shown and inactive
// when hidden; if a part is missing, nothing is changed.
void GameOverviewScreen::EnableGiftLayout_MainButtons(bool active, bool animate) {
    Platform::GameObject* replay = m_button_gift_gameView.Get();
    Platform::GameObject* playOn = m_button_gift_NewGame.Get();
    Platform::CanvasGroup* replayGroup = m_gift_button_group_gameview.Get();
    Platform::CanvasGroup* playOnGroup = m_gift_button_group_newGame.Get();
    if (replay == nullptr || playOn == nullptr || replayGroup == nullptr || playOnGroup == nullptr) return;
    Platform::TweenManager& tweens = GetRuntime().Tweens();
    // Showing and hiding share one id, so a new request ends the opposite one before it and the
    // two do not pull at the same values.
    tweens.Kill(std::string(ID_ANIM_GIFT_MAIN_BUTTONS));
    // Activated before fading in, since an inactive object would not be seen; when hiding, the
    // deactivation has to wait for the end.
    if (active) {
        replay->SetActive(true);
        playOn->SetActive(true);
    }
    const float scale = active ? 1.0f : BUTTON_HIDDEN_SCALE;
    const float alpha = active ? 1.0f : 0.0f;
    if (!animate) {
        for (Platform::GameObject* button : {replay, playOn}) {
            SetInteractable(button, true);
            SetScale(*button, scale);
        }
        replayGroup->SetAlpha(alpha);
        playOnGroup->SetAlpha(alpha);
        return;
    }
    // Neither button takes a tap while it fades, in either direction.
    SetInteractable(replay, false);
    SetInteractable(playOn, false);
    Platform::SequencePtr sequence = Utility::UI::TimelineSequence(screenObj()->GetGameObject());
    sequence->SetId(std::string(ID_ANIM_GIFT_MAIN_BUTTONS));
    sequence->Insert(0.0, Utility::UI::ScaleUniform(*replay, scale, BUTTONS_TIME)
                              ->SetEase(Platform::Ease::OutQuart)
                              .shared_from_this());
    sequence->Insert(0.0, Utility::UI::FadeCanvasGroup(*replayGroup, alpha, BUTTONS_TIME)
                              ->SetEase(Platform::Ease::OutQuad)
                              .shared_from_this());
    // Read after the first button's tweens are in, so the length is their 0.35 s and the second
    // button starts at about 0.105. Inserting anything longer above this line would delay it.
    const double second = BUTTONS_SECOND * sequence->LoopDuration();
    sequence->Insert(second, Utility::UI::ScaleUniform(*playOn, scale, BUTTONS_TIME)
                                 ->SetEase(Platform::Ease::OutQuart)
                                 .shared_from_this());
    sequence->Insert(second, Utility::UI::FadeCanvasGroup(*playOnGroup, alpha, BUTTONS_TIME)
                                 ->SetEase(Platform::Ease::OutQuad)
                                 .shared_from_this());
    // The gift animation has faded the Elo out, and it returns together with the buttons. When the
    // buttons are being hidden the Elo is still visible, so this changes nothing.
    if (m_shown.top == TopLayoutType::ELo)
        if (Platform::CanvasGroup* elo = m_eloFadeGroup.Get())
            sequence->Insert(second, Utility::UI::FadeCanvasGroup(*elo, 1.0f, BUTTONS_ELO_FADE));
    sequence->OnComplete([this, active] {
        for (const Platform::Handle<Platform::GameObject>& handle :
             {m_button_gift_gameView, m_button_gift_NewGame}) {
            Platform::GameObject* button = handle.Get();
            if (button == nullptr) continue;
            if (active)
                SetInteractable(button, true);
            else
                button->SetActive(false);
        }
    });
}

// Sends the hints to the counter, fades the collect button and the coin, and then brings the
// ordinary buttons back. It acts only while the button is visible and enabled.
void GameOverviewScreen::DoGiftCollect() {
    Platform::GameObject* collect = m_button_gift_collect.Get();
    Platform::CanvasGroup* collectGroup = m_gift_button_group_collect.Get();
    const Platform::Button* button = collect != nullptr ? collect->GetComponent<Platform::Button>() : nullptr;
    // One collect per gift: the button takes no second tap.
    if (button == nullptr || collectGroup == nullptr || !collect->ActiveInHierarchy() ||
        !button->Interactable())
        return;
    SetInteractable(collect, false);
    // The hints were added when the game was judged; collecting shows them arrive.
    if (Utility::UI::FlyingIconsController* icons = m_flyingHints.Get())
        icons->PlayAnimation(true, [this] {
            const Utility::UI::LerpText* lerp = m_hintCounterLerp.Get();
            // A fallback for the end of the flight: if no count is running, the counter is set to
            // the stored amount directly. A count in progress is left to finish by itself.
            if (lerp == nullptr || !lerp->IsAnimating()) ShowHintCount(CurrentHints());
        });
    Platform::TweenManager& tweens = GetRuntime().Tweens();
    tweens.Kill(std::string(ID_ANIM_GIFT_COLLECT_BUTTON));
    Platform::SequencePtr sequence = Utility::UI::TimelineSequence(screenObj()->GetGameObject());
    sequence->SetId(std::string(ID_ANIM_GIFT_COLLECT_BUTTON));
    sequence->Insert(0.0, Utility::UI::ScaleUniform(*collect, 0.87f, 0.3)
                              ->SetEase(Platform::Ease::OutQuart)
                              .shared_from_this());
    // The button is switched off only after its fade. This is also the longest step at 0.4 s, so
    // the main buttons return right after it, on the spot that has just become free.
    sequence->Insert(0.0, Utility::UI::FadeCanvasGroup(*collectGroup, 0.0f, 0.4)
                              ->OnComplete([this] {
                                  if (Platform::GameObject* hidden = m_button_gift_collect.Get())
                                      hidden->SetActive(false);
                              })
                              .shared_from_this());
    if (Platform::CanvasGroup* coin = m_giftCoinGroup.Get())
        sequence->Insert(0.0, Utility::UI::FadeCanvasGroup(*coin, 0.0f, 0.3));
    sequence->OnComplete([this] { EnableGiftLayout_MainButtons(true, true); });
}

// Sets the filled share of the bar through the right anchor. The rest of the spec is read back and
// kept, so only the width changes.
void GameOverviewScreen::ShowProgress(float share) {
    Platform::RectTransform* fill = m_progressFill.Get();
    if (fill == nullptr) return;
    Platform::RectLayoutSpec spec = fill->Spec();
    spec.anchorMax = {std::clamp(share, 0.0f, 1.0f), 1.0f};
    fill->SetSpec(spec);
}

// Shows the level that this win opened, or hides the block when there is none.
void GameOverviewScreen::LayoutLevelUnlock() {
    const Data::GameOverviewScreenData* record = Context().records.gameOverview;
    const int level =
        record != nullptr ? record->UnlockedLevel : Data::GameOverviewScreenData::NO_UNLOCKED_LEVEL;
    // The level must be a valid index, because it is used for LevelAt below. Without a record the
    // level falls back to NO_UNLOCKED_LEVEL and the block is hidden.
    const bool shown = Mode() == GameMode::HumanVSAI && record != nullptr && record->Victory && level >= 0 &&
                       level < static_cast<int>(Gameplay::AI::AIParameters::LEVEL_COUNT);
    if (shown) {
        // Levels are counted from 0 in the data and from 1 in the text, so index 4 reads as level
        // 5, with the level's name on the line below.
        m_shown.levelUnlocked =
            Localized("level_unlocked_value", {{"{level_value}", std::to_string(level + 1)}}) + "\n" +
            Localized(Gameplay::AI::AIParameters::LevelAt(level).levelName);
        if (auto* label = m_label_level_unlock.Get()) label->SetText(m_shown.levelUnlocked);
    }
    if (auto* unlock = m_levelUnlock.Get()) unlock->SetActive(shown);
}

void GameOverviewScreen::PlayVictory() {
    // This runs after a delay, and the player may have left by then; sound and confetti must not
    // start over another screen.
    if (!isDisplaying()) return;
    Context().PlaySound(Audio::SoundType::WinGame);
    for (const Platform::Handle<Utility::UI::UiParticleBurst>& burst : m_particles)
        if (Utility::UI::UiParticleBurst* live = burst.Get()) live->Play();
}

// The gate for all exits. It lets one through and refuses the rest until m_leaving is cleared,
// either by Display when the screen shows again or by the exit itself when the change did not
// happen. A true result also guarantees that Screens() is not null, which the callers rely on.
bool GameOverviewScreen::BeginLeave() {
    if (m_leaving || Screens() == nullptr) return false;
    if (!Screens()->isDisplayingScreen(ScreenType::GameOverview, true)) return false;
    m_leaving = true;
    return true;
}

// Does nothing when there is no gameplay controller, so the exits can call it in any state.
void GameOverviewScreen::StopPlayGame(bool clearData) const {
    if (auto* play = Gameplay::Core::GameplayManager::gameplayController()) play->StopGame(clearData);
}

// Opens the replay of this game. The play is stopped without clearing its data, unlike in the
// other two exits, and the replay is started before its screen is shown.
void GameOverviewScreen::DoGameView() {
    if (!BeginLeave()) return;
    Rating::AppRatingManager::AbortPendingAsk();
    StopPlayGame(false);
    if (auto* replay = Gameplay::Core::GameplayManager::gameviewController()) replay->StartGame();
    Screens()->ChangeScreen(ScreenType::GameView);
    // Asked after the change of screen, whereas an ask still pending from before was dropped at
    // the start.
    Rating::AppRatingManager::TryAskAfterGame();
    // A screen that is not there keeps this one up, and its buttons work again.
    if (Screens()->isDisplayingScreen(ScreenType::GameOverview, true)) m_leaving = false;
}

// Moves on according to the mode: a computer game goes to its setup screen, a lesson to the lesson
// list, a solved puzzle to the level selection and an unsolved one straight back into the game.
// Any other mode ends at the main menu.
void GameOverviewScreen::DoNewGame() {
    if (!BeginLeave()) return;
    const Data::GameOverviewScreenData* record = Context().records.gameOverview;
    // Taken from the record before StopPlayGame is told to clear the data, so the choice below
    // does not depend on what that leaves behind.
    const bool victory = record != nullptr && record->Victory;
    ScreenType next = ScreenType::MainMenu;
    bool restart = false;
    Rating::AppRatingManager::AbortPendingAsk();
    switch (Mode()) {
    case GameMode::HumanVSAI:
        next = ScreenType::PlayVSComputer;
        Rating::AppRatingManager::TryAskAfterGame();
        break;
    case GameMode::Puzzles:
        next = victory ? ScreenType::PuzzlesLevelSelection : ScreenType::Game;
        // Only an unsolved puzzle starts again from here; for the others the next screen leads on.
        restart = !victory;
        break;
    case GameMode::LearningLessons: next = ScreenType::LearningLessonsScreen; break;
    default: break;
    }
    // The old game is stopped before a new one starts, since stopping afterwards would end the new
    // one. The restart in turn comes before the game screen is shown.
    StopPlayGame(true);
    if (restart && Context().startGame) Context().startGame();
    Screens()->ChangeScreen(next);
    // A screen that is not there keeps this one up, and its buttons work again.
    if (Screens()->isDisplayingScreen(ScreenType::GameOverview, true)) m_leaving = false;
}

// Leaves for the main menu with the game's data cleared, whatever the mode or the result was.
void GameOverviewScreen::DoMenu() {
    if (!BeginLeave()) return;
    StopPlayGame(true);
    Screens()->ChangeScreen(ScreenType::MainMenu);
    // A screen that is not there keeps this one up, and its buttons work again.
    if (Screens()->isDisplayingScreen(ScreenType::GameOverview, true)) m_leaving = false;
}

} // namespace Torvane::UI
