#pragma once

namespace Torvane::UI {

// A screen or dialog that answers the back key (Escape) while it is on top.
class IBackButtonHolder {
public:
    virtual ~IBackButtonHolder() = default;
    virtual void ScreenGoBack() = 0;
};

} // namespace Torvane::UI
