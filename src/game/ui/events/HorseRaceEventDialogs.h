#pragma once

#include <string_view>

#include "game/ui/screens/DialogBase.h"

namespace Torvane::Platform {
class Label;
}

namespace Torvane::UI {

// A race dialog's card: title, icon, text and one button. Texts are written on every show, once the
// language's texts are in; showing closes every event panel.
class EventCardDialog : public DialogBase {
public:
    using DialogBase::DialogBase;

    void Display(bool display, bool forced) override;

    const Platform::Label* description() const { return m_description.Get(); }

protected:
    // Builds the card and wires its button to OnButton.
    void BuildCard(std::string_view icon);
    virtual void OnButton() = 0;
    void WriteTexts(std::string_view titleKey, std::string_view buttonKey);
    Platform::Label* descriptionLabel() const { return m_description.Get(); }

private:
    Platform::Handle<Platform::Label> m_title;
    Platform::Handle<Platform::Label> m_description;
    Platform::Handle<Platform::Label> m_buttonLabel;
};

// The race invitation (place 0 in the race dialog record) and the race result without a prize or with one.
// Start joins the race when it can still start and opens the race screen, else the expired notice.
class HorseRaceEventDialog final : public EventCardDialog {
public:
    using EventCardDialog::EventCardDialog;

    ScreenType screenType() const override { return ScreenType::HorseRaceEventDialog; }
    void Display(bool display, bool forced) override;
    void Refresh() override;
    void OnStart();

protected:
    void Build() override { BuildCard("ui/icons/trophy"); }
    void OnButton() override { OnStart(); }
};

// The race window closed before the player joined.
class HorseRaceEventExpiredDialog final : public EventCardDialog {
public:
    using EventCardDialog::EventCardDialog;

    ScreenType screenType() const override { return ScreenType::HorseRaceEventExpiredDialog; }
    void Refresh() override;

protected:
    void Build() override { BuildCard("ui/icons/clock"); }
    void OnButton() override { CloseDialog(false); }
};

} // namespace Torvane::UI
