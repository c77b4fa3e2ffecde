#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/ui/screens/DialogBase.h"
#include "platform/core/Event.h"
#include "platform/core/Tween.h"

namespace Torvane::Platform {
class Button;
class CanvasGroup;
class Image;
class Label;
} // namespace Torvane::Platform

namespace Torvane::Utility::UI {
class FlyingIconsController;
class LerpText;
class TextLinesController;
} // namespace Torvane::Utility::UI

namespace Torvane::UI {

class PrizeParticles;

// The free-hint offer between games: two hints for a rewarded ad. A dialog, so it never enters the history
// of full screens and a finished offer cannot be reopened by going back. The decline button shows after
// 2 s, fading in; a tap on the underlay closes the offer and books neither answer. Hints earned while it
// shows fly from the offer to its hint counter, which counts up to them.
class RewardOfferScreen final : public DialogBase {
public:
    using DialogBase::DialogBase;

    static constexpr double DECLINE_DELAY = 2.0;
    static constexpr double CLOSE_DELAY = 2.0;
    static constexpr double NO_AD_CLOSE_DELAY = 1.0;
    static constexpr double DECLINE_FADE_TIME = 0.55;
    static constexpr double PARTICLES_DELAY = 0.2;
    static constexpr double HINTS_ANIMATION_DELAY = 0.3;
    static constexpr double COUNT_TIME = 0.5;
    static constexpr int FLYING_ICONS = 5;
    static constexpr std::string_view animationId = "decline_offer_animation";

    ScreenType screenType() const override { return ScreenType::RewardOffer; }
    void Init() override;
    void Display(bool display, bool forced) override;
    void Refresh() override;
    void Accept();
    void Decline();

    bool DeclineVisible() const;
    const Platform::Label* quantity() const { return m_quantity.Get(); }
    const Platform::Label* acceptLabel() const { return m_acceptLabel.Get(); }
    const Platform::Label* declineLabel() const { return m_declineLabel.Get(); }
    const Platform::Label* declineLines() const { return m_declineLinesLabel.Get(); }
    const Platform::Label* hintsCounter() const { return m_hintsLabel.Get(); }
    const Utility::UI::FlyingIconsController* flyingIcons() const { return m_flyingIcons.Get(); }
    const PrizeParticles* particles() const { return m_particles.Get(); }
    // The decline group's alpha: 0 until it fades in.
    float DeclineAlpha() const;
    // How many flying icons reached the counter since the offer was shown.
    int IconsArrived() const { return m_iconsArrived; }

protected:
    void Build() override;

private:
    void SetButtonsInteractable(bool interactable);
    void Block(bool block);
    void StartShowEffects();
    void PauseShowEffects();
    void FadeInDecline();
    void OnHintsUpdated(std::int32_t change);

    Platform::Handle<Platform::Label> m_title;
    Platform::Handle<Platform::Label> m_quantity;
    Platform::Handle<Platform::Label> m_acceptLabel;
    Platform::Handle<Platform::Label> m_declineLabel;
    Platform::Handle<Platform::Button> m_accept;
    Platform::Handle<Platform::Button> m_decline;
    Platform::Handle<Platform::CanvasGroup> m_declineOfferGroup;
    Platform::Handle<Platform::Label> m_declineLinesLabel;
    Platform::Handle<Utility::UI::TextLinesController> m_rewardDeclineLines;
    Platform::Handle<Platform::Image> m_hintIcon;
    Platform::Handle<Platform::Label> m_hintsLabel;
    Platform::Handle<Utility::UI::LerpText> m_hintsLabelLerp;
    Platform::Handle<Utility::UI::FlyingIconsController> m_flyingIcons;
    Platform::Handle<PrizeParticles> m_particles;
    // The offer's idle animations: paused while it is hidden.
    std::vector<Platform::TweenPtr> m_animations;
    Platform::EventSubscription m_hintsUpdated;
    Platform::EventSubscription m_iconArrived;
    int m_iconsArrived = 0;
};

} // namespace Torvane::UI
