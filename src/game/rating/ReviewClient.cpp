/*
 * Looks up the game's store page and opens it for a review. The request reads the address and
 * tests whether it can be opened; the launch opens whatever address its ReviewInfo carries,
 * without repeating that test.
 */
#include "game/rating/ReviewClient.h"

#include "game/ui/dialogs/menu/StoreLinks.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/Log.h"

namespace Torvane::Rating {

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::NoStorePage: return "NoStorePage";
    case ReviewErrorCode::LaunchFailed: return "LaunchFailed";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

std::shared_ptr<const ReviewRequestOperation> StorePageReviewClient::RequestReviewFlow() {
    auto operation = std::make_shared<ReviewRequestOperation>();
    operation->result.storePageUrl = UI::Dialogs::StoreLinks::Load().storePageUrl;
    // The address stays in the result even when it cannot be opened, so callers have to look at
    // the error first.
    if (!Platform::UrlOpener::IsOpenable(operation->result.storePageUrl))
        operation->error = ReviewErrorCode::NoStorePage;
    operation->isDone = true;
    return operation;
}

std::shared_ptr<const ReviewOperation> StorePageReviewClient::LaunchReviewFlow(const ReviewInfo& info) {
    auto operation = std::make_shared<ReviewOperation>();
    if (Platform::Result<void> opened = Platform::UrlOpener::Open(info.storePageUrl); !opened) {
        Platform::Log::Warning("[AppRatingManager] Could not open the store page: " + opened.Message());
        operation->error = ReviewErrorCode::LaunchFailed;
    }
    operation->isDone = true;
    return operation;
}

} // namespace Torvane::Rating
