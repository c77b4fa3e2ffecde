#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/screens/IBackButtonHolder.h"
#include "game/ui/screens/ScreenBase.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Torvane::Platform {
class Button;
class Image;
class Label;
class RectTransform;
} // namespace Torvane::Platform

namespace Torvane::UI {

class PrizeParticles;

// One entry of the race: avatar, name, place medal, score, and the horse on its track, which runs from
// the start to the finish in proportion to the score and gives way to the gift once the entry reached
// the target in the first three places: the player's own gift is a button that claims the prize of a
// finished race, the opponents' gifts show as claimed.
class HorseRaceEventCellView final : public Platform::Component {
public:
    static constexpr double HORSE_MOVE_TIME = 0.55;
    static constexpr float TRACK_WIDTH = 470.0f;

    void SetData(bool self, int avatarIndex, const std::string& uid, int score, int place, bool animate);
    // The horse's share of the track, 0 at the start and 1 at the finish.
    float HorseProgress() const { return m_progress; }
    bool GiftShown() const { return m_giftShown; }
    const Platform::Button* prizeButton() const { return m_prizeButton.Get(); }
    const Platform::Image* prizeButtonGraphic() const { return m_prizeGraphic_btn.Get(); }
    const Platform::GameObject* prizeClaimedContainer() const { return m_prizeClaimedContainer.Get(); }
    const PrizeParticles* prizeParticles() const { return m_prizeParticles.Get(); }

    // The row's parts, made by the screen.
    Platform::Handle<Platform::Image> m_avatar;
    Platform::Handle<Platform::Label> m_avatarLabel;
    Platform::Handle<Platform::Image> m_positionGraphic;
    Platform::Handle<Platform::Label> m_positionLabel;
    Platform::Handle<Platform::Label> m_scoreLabel;
    Platform::Handle<Platform::Image> m_horseGraphic;
    Platform::Handle<Platform::Button> m_prizeButton;
    Platform::Handle<Platform::Image> m_prizeGraphic_btn;
    Platform::Handle<Platform::GameObject> m_prizeClaimedContainer;
    Platform::Handle<Platform::Image> m_prizeGraphic_container;
    Platform::Handle<PrizeParticles> m_prizeParticles;
    // Text lookups of the screen.
    std::function<std::string(std::string_view)> m_text;
    // A tap on the player's prize button.
    std::function<void()> m_onPrize;

private:
    void MoveHorse(bool animate, bool self, int score, const std::string& uid, int place, float from);
    void EnableGift(bool self, int place, int score, bool playConfetti);
    std::string TweenId() const;

    float m_progress = 0.0F;
    bool m_giftShown = false;
};

// The running or finished race: one row per entry in the order of their creation (the player's first),
// the time left, the objective or the result, and one button (a new game, the claim, or proceed).
class HorseRaceEventScreen final : public ScreenBase, public IBackButtonHolder {
public:
    using ScreenBase::ScreenBase;

    static constexpr float ROW_HEIGHT = 248.0f;

    ScreenType screenType() const override { return ScreenType::HorseRaceEventScreen; }
    void Init() override;
    void Display(bool display, bool forced) override;
    void Refresh() override;
    void ScreenGoBack() override;
    void OnPlay();
    // The player's gift in its row: claims the prize of a race that finished with one.
    void OnPrize();

    const std::vector<Platform::Handle<HorseRaceEventCellView>>& Rows() const { return m_rows; }
    const Platform::Label* instructions() const { return m_instructions.Get(); }
    const Platform::Label* playLabel() const { return m_playLabel.Get(); }
    const Platform::Label* remainingTime() const { return m_remainingTime.Get(); }

protected:
    void Build() override;

private:
    void ReloadRows();
    void WriteRemainingTime();

    Platform::Handle<Platform::Label> m_title;
    Platform::Handle<Platform::Label> m_playLabel;
    Platform::Handle<Platform::Label> m_remainingTime;
    Platform::Handle<Platform::Label> m_instructions;
    Platform::Handle<Platform::RectTransform> m_list;
    std::vector<Platform::Handle<HorseRaceEventCellView>> m_rows;
    Platform::EventSubscription m_tick;
    Platform::EventSubscription m_status;
    Platform::EventSubscription m_scores;
    Platform::EventSubscription m_avatar;
};

} // namespace Torvane::UI
