#pragma once

namespace Torvane::UI::Dialogs {

// What the rating dialogs hand over to the store-review prompt that opened them.
class IAppRatingFlow {
public:
    virtual ~IAppRatingFlow() = default;
    // The player rated with `stars` (1 to 5).
    virtual void ProcessAppRating(int stars) = 0;
    // The stars dialog closed, rated or not.
    virtual void ProcessRatingDialogClosed() = 0;
    // The event notifications kept out of the way while the prompt showed may come back.
    virtual void RestoreEventNotifications() = 0;
    // The platform's review flow for a five-star rating has ended.
    virtual bool NativeReviewProcessed() const = 0;
};

} // namespace Torvane::UI::Dialogs
