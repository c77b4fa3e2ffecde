/*
 * Draws the game's own ads: a banner strip, and a full-screen ad with a countdown and a close
 * button. The presenter takes the show and hide requests, picks a creative from a counter that
 * both formats share, and opens the matching view. Each view builds its widgets empty or with
 * placeholder art, and its Refresh fills them from the creative table. The full-screen view keeps
 * the caller's callback from Open until the ad ends, then reports through it whether the required
 * time had passed.
 */
#include "game/ads/house/HouseAdViews.h"

#include <array>
#include <cmath>
#include <utility>

#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::Ads::House {

using namespace UI::Theme;

namespace {

// Indexed by the numeric value of Creative, so the rows must stay in the order of that enum.
constexpr std::array<CreativeArt, CREATIVE_COUNT> ART = {{
    {"ui/menu/mode_puzzles", "house_ad_puzzle_title", "house_ad_puzzle_body"},
    {"ui/menu/mode_lessons", "house_ad_lesson_title", "house_ad_lesson_body"},
    {"ui/race/horse_0", "house_ad_race_title", "house_ad_race_body"},
}};

constexpr float ART_SIZE = 640.0f;
constexpr float CLOSE_SIZE = 120.0f;
// Wide enough for the longest word for "ad" the game's languages use ("Advertentie"); longer ones shrink.
constexpr float TAG_WIDTH = 200.0f;
constexpr float TAG_HEIGHT = 64.0f;

// The small "Ad" chip every house creative carries.
void AdTag(Platform::GameObject& parent, const Platform::RectLayoutSpec& spec, Platform::Label*& label) {
    Platform::GameObject& chip = Panel(parent, "AdTag", PanelStyle::Chip, spec).GetGameObject();
    // The text stays empty here: the label goes back through the out parameter and the caller
    // binds the localized text to it.
    label = &Text(chip, "Label", {}, TextRole::Caption, Fill());
    label->SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::CAPTION);
}

} // namespace

// The modulo keeps an out-of-range value inside the table: with three rows, value 4 reads row 1.
const CreativeArt& ArtOf(Creative creative) {
    return ART[static_cast<std::size_t>(creative) % ART.size()];
}

void HouseBannerView::Build() {
    Platform::GameObject& root = screenObj()->GetGameObject();
    Platform::GameObject& strip = Panel(root, "Strip", PanelStyle::Panel, BottomBand(HEIGHT)).GetGameObject();
    // The art is a square that leaves one UNIT free above and below it in the strip.
    const float art = HEIGHT - 2 * Spacing::UNIT;
    Platform::Image& image =
        Icon(strip, "Art", ART[0].sprite, At({0.0f, 0.5f}, {art, art}, {Spacing::GAP + art / 2, 0.0f}),
             Platform::Color::White());
    m_art = Platform::Handle<Platform::Image>::From(image);
    Platform::RectLayoutSpec titleSpec = Fill();
    titleSpec.anchorMin = {0.0f, 0.0f};
    titleSpec.anchorMax = {1.0f, 1.0f};
    // The title stretches between the art on its left and the tag on its right. With art 100 and
    // GAP 20, 140 is reserved on the left and 200 + 40 = 240 on the right: the width shrinks by
    // 380 and the centre moves by (140 - 240) / 2 = -50, which puts the edges exactly at those two
    // limits. Both lines must change together.
    titleSpec.sizeDelta = {-(art + 2 * Spacing::GAP + TAG_WIDTH + 2 * Spacing::GAP), 0.0f};
    titleSpec.anchoredPosition = {(art + 2 * Spacing::GAP - TAG_WIDTH - 2 * Spacing::GAP) / 2, 0.0f};
    Platform::Label& title = Text(strip, "Title", {}, TextRole::Body, titleSpec);
    title.SetAutoSize(true);
    title.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::BODY);
    m_title = Platform::Handle<Platform::Label>::From(title);
    Platform::Label* tag = nullptr;
    AdTag(strip, At({1.0f, 0.5f}, {TAG_WIDTH, TAG_HEIGHT}, {-Spacing::GAP - TAG_WIDTH / 2, 0.0f}), tag);
    BindText(*tag, "house_ad_tag");
}

void HouseBannerView::Refresh() {
    const CreativeArt& art = ArtOf(m_creative);
    if (Platform::Image* image = m_art.Get()) image->SetSprite(UiSprite(art.sprite));
    if (Platform::Label* title = m_title.Get()) title->SetText(Localized(art.titleKey));
}

void HouseBannerView::Open(Creative creative) {
    // Stored before Display, because Refresh reads m_creative to choose the art and the title.
    m_creative = creative;
    m_open = true;
    Display(true, true);
    EnableInteraction(false); // the strip only shows: the screen's controls stay usable
}

void HouseBannerView::CloseBanner() {
    if (!m_open) return;
    m_open = false;
    Display(false, true);
}

void HouseFullScreenAdView::Build() {
    Platform::GameObject& root = screenObj()->GetGameObject();
    // The whole screen: the background catches every touch the ad does not use.
    Platform::GameObject& column = FullScreenColumn(root);
    Platform::Label* tag = nullptr;
    AdTag(column, At({0.0f, 1.0f}, {TAG_WIDTH, TAG_HEIGHT}, {TAG_WIDTH / 2, -Spacing::MARGIN - TAG_HEIGHT}),
          tag);
    BindText(*tag, "house_ad_tag");
    // The countdown and the close button share one centre line, MARGIN + 120 / 2 + 8 = MARGIN + 68
    // below the top, so a change to one offset belongs in the other too.
    Platform::Label& countdown =
        Text(column, "Countdown", {}, TextRole::Caption,
             At({0.5f, 1.0f}, {600.0f, CLOSE_SIZE}, {0.0f, -Spacing::MARGIN - CLOSE_SIZE / 2 - 8.0f}));
    countdown.SetColor(Palette::TEXT_SECONDARY);
    m_countdown = Platform::Handle<Platform::Label>::From(countdown);
    ThemedButton close = UI::Theme::Button(column, "CloseButton", {}, ButtonStyle::Icon,
                                           At({1.0f, 1.0f}, {CLOSE_SIZE, CLOSE_SIZE},
                                              {-CLOSE_SIZE / 2, -Spacing::MARGIN - CLOSE_SIZE / 2 - 8.0f}),
                                           "ui/icons/close");
    close.button->ev_OnClick.Subscribe([this] { CloseByPlayer(); }).Detach();
    m_closeButton = Platform::Handle<Platform::Button>::From(*close.button);

    Platform::GameObject& card =
        Panel(column, "Card", PanelStyle::Dialog, At({0.5f, 0.5f}, {Metrics::DIALOG_WIDTH, 1500.0f}))
            .GetGameObject();
    // The art's centre lies MARGIN + 320 below the card's top, so it ends at MARGIN + 640. The
    // title's offset of ART_SIZE + 2 * MARGIN leaves one more MARGIN under it, and the body's
    // offset is 150 further down, 30 more than the title's height of 120.
    Platform::Image& image =
        Icon(card, "Art", ART[0].sprite,
             At({0.5f, 1.0f}, {ART_SIZE, ART_SIZE}, {0.0f, -Spacing::MARGIN - ART_SIZE / 2}),
             Platform::Color::White());
    m_art = Platform::Handle<Platform::Image>::From(image);
    Platform::Label& title = Text(card, "Title", {}, TextRole::ScreenTitle,
                                  TopBand(120.0f, ART_SIZE + 2 * Spacing::MARGIN, Spacing::MARGIN));
    title.SetAutoSize(true);
    title.SetAutoSizeRange(TypeSize::SECTION_TITLE, TypeSize::SCREEN_TITLE);
    m_title = Platform::Handle<Platform::Label>::From(title);
    Platform::Label& body = Text(card, "Body", {}, TextRole::Body,
                                 TopBand(300.0f, ART_SIZE + 2 * Spacing::MARGIN + 150.0f, Spacing::MARGIN));
    body.SetWordWrap(true);
    body.SetAutoSize(true);
    body.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::BODY);
    body.SetColor(Palette::TEXT_SECONDARY);
    m_body = Platform::Handle<Platform::Label>::From(body);
    ThemedButton play = UI::Theme::Button(
        card, "PlayButton", {}, ButtonStyle::Primary,
        BottomBand(Metrics::BUTTON_HEIGHT, Spacing::MARGIN, Spacing::MARGIN), "ui/icons/play");
    BindText(*play.label, "house_ad_play");
    // The creative advertises the game the player is in: its button only closes it, as the close does
    // once allowed.
    play.button->ev_OnClick
        .Subscribe([this] {
            if (CanClose()) CloseByPlayer();
        })
        .Detach();
}

// The button starts hidden; RefreshCountdown sets its state again from CanClose while an ad is
// open.
void HouseFullScreenAdView::Start() {
    if (Platform::Button* close = m_closeButton.Get()) close->GetGameObject().SetActive(false);
}

double HouseFullScreenAdView::Now() const {
    return GetRuntime().GetTime().RealtimeSinceStartup();
}

void HouseFullScreenAdView::Open(Creative creative, bool rewarded, std::function<void(bool)> closed) {
    // The old callback is moved out before it runs, so it can't be called a second time when the
    // new ad closes.
    if (m_open && m_closed) {
        // A new ad over one still open: the old one ends unwatched.
        auto previous = std::exchange(m_closed, {});
        previous(false);
    }
    m_creative = creative;
    m_closed = std::move(closed);
    m_rewarded = rewarded;
    m_open = true;
    // Remaining measures from this moment, so it must be set before RefreshCountdown below.
    m_openedAt = Now();
    Display(true, true);
    RefreshCountdown();
}

void HouseFullScreenAdView::Refresh() {
    const CreativeArt& art = ArtOf(m_creative);
    if (Platform::Image* image = m_art.Get()) image->SetSprite(UiSprite(art.sprite));
    if (Platform::Label* title = m_title.Get()) title->SetText(Localized(art.titleKey));
    if (Platform::Label* body = m_body.Get()) body->SetText(Localized(art.bodyKey));
}

// Seconds left before the ad counts as watched, never negative, and 0 when no ad is open. With a
// length of 30, opened at 100.0, it gives 17.6 at 112.4 and 0 from 130.0 on.
double HouseFullScreenAdView::Remaining() const {
    if (!m_open) return 0.0;
    const double length = m_rewarded ? REWARDED_LENGTH : INTERSTITIAL_CLOSE_DELAY;
    return std::max(0.0, length - (Now() - m_openedAt));
}

// A rewarded ad may be closed at any time, at the price of ending unwatched; an interstitial holds
// the player until its delay has run out.
bool HouseFullScreenAdView::CanClose() const {
    return m_open && (m_rewarded || Remaining() <= 0.0);
}

void HouseFullScreenAdView::CloseByPlayer() {
    if (!CanClose()) return;
    // Read before m_open is cleared: Remaining returns 0 for a closed ad, so a later read would
    // report every rewarded ad as watched.
    const bool watched = Remaining() <= 0.0;
    m_open = false;
    Display(false, true);
    // The callback runs last, with the view already closed and m_closed empty, so it may open
    // another ad here without that ad's callback being lost.
    if (auto closed = std::exchange(m_closed, {})) closed(watched);
}

void HouseFullScreenAdView::Update() {
    if (m_open) RefreshCountdown();
}

void HouseFullScreenAdView::RefreshCountdown() {
    const double remaining = Remaining();
    // Rounded up, so 0.2 seconds left still reads as 1 and the number reaches 0 only when the wait
    // is over.
    const auto seconds = static_cast<int>(std::ceil(remaining));
    if (Platform::Button* close = m_closeButton.Get()) close->GetGameObject().SetActive(CanClose());
    Platform::Label* label = m_countdown.Get();
    if (label == nullptr) return;
    // Stays empty for an interstitial whose delay has passed, which clears the countdown.
    std::string text;
    if (m_rewarded)
        text = remaining > 0.0 ? Localized("house_ad_reward_in") : Localized("house_ad_reward_earned");
    else if (remaining > 0.0)
        text = Localized("house_ad_close_in");
    const std::string placeholder = "{value}";
    // Only the first placeholder is replaced; a text without one is shown as it is.
    if (const std::size_t at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), std::to_string(seconds));
    label->SetText(std::move(text));
}

HouseAdPresenter::HouseAdPresenter(HouseBannerView& banner, HouseFullScreenAdView& fullScreen)
    : m_banner(Platform::Handle<HouseBannerView>::From(banner)),
      m_fullScreen(Platform::Handle<HouseFullScreenAdView>::From(fullScreen)) {}

// Steps through the creatives in turn. Banners and full-screen ads advance the same counter, so a
// banner between two full-screen ads uses up one creative.
Creative HouseAdPresenter::Next() {
    const auto creative = static_cast<Creative>(m_next % CREATIVE_COUNT);
    ++m_next;
    return creative;
}

void HouseAdPresenter::ShowFullScreen(Platform::Sdk::HouseAdFormat format, const std::string& /*adUnit*/,
                                      std::function<void(bool)> closed) {
    HouseFullScreenAdView* view = m_fullScreen.Get();
    if (view == nullptr) {
        // No screen to draw on (the scene is going): the ad ends unwatched.
        if (closed) closed(false);
        return;
    }
    // Every format other than Rewarded is shown under the interstitial's rules.
    view->Open(Next(), format == Platform::Sdk::HouseAdFormat::Rewarded, std::move(closed));
}

void HouseAdPresenter::ShowBanner(const std::string& /*adUnit*/) {
    if (HouseBannerView* view = m_banner.Get()) view->Open(Next());
}

void HouseAdPresenter::HideBanner() {
    if (HouseBannerView* view = m_banner.Get()) view->CloseBanner();
}

// The presenter gets only handles to the two views, so it can outlive them: its calls then find no
// view, and a full-screen request is answered with false.
std::shared_ptr<HouseAdPresenter> BuildHouseAdViews(Platform::Scene& scene,
                                                    const UI::ScreenContext& context) {
    HouseBannerView& banner =
        UI::ScreenBase::Create<HouseBannerView>(scene.CreateObject("HouseBannerView"), SORT_BANNER, context);
    HouseFullScreenAdView& fullScreen = UI::ScreenBase::Create<HouseFullScreenAdView>(
        scene.CreateObject("HouseFullScreenAdView"), SORT_FULL_SCREEN_AD, context);
    return std::make_shared<HouseAdPresenter>(banner, fullScreen);
}

} // namespace Torvane::Ads::House
