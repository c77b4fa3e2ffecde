#pragma once

#include "game/ui/screens/ScreenBase.h"
#include "platform/core/Event.h"
#include "platform/core/Vector.h"

namespace Torvane::Platform {
class Image;
class Label;
class RectTransform;
} // namespace Torvane::Platform

namespace Torvane::UI {

// The strip at the top that stays up over every screen (never on the stack): the settings button, the
// player's avatar (a tap shows the next one), the Elo badge under the Elo test, and the line that names
// what is being played, which the game and replay screens fade in and out. Main thread only.
class HeaderScreen final : public ScreenBase {
public:
    using ScreenBase::ScreenBase;

    ScreenType screenType() const override { return ScreenType::None; }
    void Init() override;
    void Refresh() override;

    void SetStatsEnabled(bool enable);
    void SetHeaderEnabled(bool enable);
    // The settings button: opens the settings screen unless it is open or the back key is locked.
    void OnSettingsTap();
    void OnAvatarTap();

    Platform::Label* levelNumberLabel() const { return m_stats_LevelNumber.Get(); }
    Platform::Label* levelNameLabel() const { return m_stats_LevelName.Get(); }
    Platform::Label* eloLabel() const { return m_label_elo.Get(); }
    bool IsEloShown() const;
    // Where the avatar stands (its anchored position in the header's row).
    Platform::Vector2 AvatarPlace() const;

protected:
    void Build() override;

private:
    void ShowAvatar(std::size_t index);
    std::size_t AvatarCount() const;
    bool EloTestOn() const;

    Platform::Handle<Platform::RectTransform> m_container_elo;
    Platform::Handle<Platform::RectTransform> m_avatarContainer;
    Platform::Handle<Platform::RectTransform> m_avatarPivot_elo;
    Platform::Handle<Platform::RectTransform> m_avatarPivot_og;
    Platform::Handle<Platform::RectTransform> m_stats_rect;
    Platform::Handle<Platform::Label> m_label_elo;
    Platform::Handle<Platform::Image> m_avatarImage;
    Platform::Handle<Platform::CanvasGroup> m_stats_container;
    Platform::Handle<Platform::Label> m_stats_LevelNumber;
    Platform::Handle<Platform::Label> m_stats_LevelName;
    Platform::Handle<Platform::GameObject> m_panel;
    Platform::EventSubscription m_languageUpdated;
};

} // namespace Torvane::UI
