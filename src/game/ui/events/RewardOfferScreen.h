#pragma once

#include "game/ui/screens/DialogBase.h"

namespace Torvane::Platform {
class Button;
class Label;
} // namespace Torvane::Platform

namespace Torvane::UI {

// The free-hint offer between games: two hints for a rewarded ad. A dialog, so it never enters the history
// of full screens and a finished offer cannot be reopened by going back. The decline button shows after
// 2 s; a tap on the underlay closes the offer and books neither answer.
class RewardOfferScreen final : public DialogBase {
public:
    using DialogBase::DialogBase;

    static constexpr double DECLINE_DELAY = 2.0;
    static constexpr double CLOSE_DELAY = 2.0;
    static constexpr double NO_AD_CLOSE_DELAY = 1.0;

    ScreenType screenType() const override { return ScreenType::RewardOffer; }
    void Display(bool display, bool forced) override;
    void Refresh() override;
    void Accept();
    void Decline();

    bool DeclineVisible() const;
    const Platform::Label* quantity() const { return m_quantity.Get(); }
    const Platform::Label* acceptLabel() const { return m_acceptLabel.Get(); }

protected:
    void Build() override;

private:
    void SetButtonsInteractable(bool interactable);
    void Block(bool block);

    Platform::Handle<Platform::Label> m_title;
    Platform::Handle<Platform::Label> m_quantity;
    Platform::Handle<Platform::Label> m_acceptLabel;
    Platform::Handle<Platform::Label> m_declineLabel;
    Platform::Handle<Platform::Button> m_accept;
    Platform::Handle<Platform::Button> m_decline;
};

} // namespace Torvane::UI
