#pragma once

#include "game/data/containers/ContentIndicatorState.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

#include <string_view>

namespace Torvane::Utility::UI {

// True when dotted version `configured` is greater than `visited`, compared number by number ("1.10.0" is
// greater than "1.2.0"); a missing part counts as 0 and a part that is not a number as 0.
bool IsNewerVersion(std::string_view configured, std::string_view visited);

// A badge on new content: shown while the version configured for the content in the user settings is newer
// than the one recorded as visited in the user record.
class NewContentIndicator final : public Platform::Component {
public:
    Data::ContentIndicatorID m_indicatorID = Data::ContentIndicatorID::NONE;
    Platform::Handle<Platform::GameObject> m_indicatorContainer;

    // Nothing for NONE or without the data manager. On the application's first run the content counts as
    // visited first (saved once per badge).
    void Refresh();
    // Records the visit in the user record and saves it.
    void SetVisited();

protected:
    void OnEnable() override;

private:
    bool m_firstRunVisitRecorded = false;
};

} // namespace Torvane::Utility::UI
