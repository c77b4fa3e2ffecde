#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Torvane::Rating {

// How a store-review operation ended.
enum class ReviewErrorCode {
    NoError,
    // There is no store page to send the player to.
    NoStorePage,
    // The store or the browser could not be opened.
    LaunchFailed,
};

std::string_view ReviewErrorCodeName(ReviewErrorCode code);

// What the store needs to show its review: on the desktop, the game's store page.
struct ReviewInfo {
    std::string storePageUrl;
};

// An operation that may end in a later frame: done, then its error code (and, for a request, its result).
struct ReviewOperation {
    bool isDone = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
};

struct ReviewRequestOperation : ReviewOperation {
    ReviewInfo result;
};

// The platform's in-app store review.
class IReviewClient {
public:
    virtual ~IReviewClient() = default;
    virtual std::shared_ptr<const ReviewRequestOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

// The desktop's review: the store page of "settings/store.json" opened in the browser. Both operations are
// done when they return.
class StorePageReviewClient final : public IReviewClient {
public:
    std::shared_ptr<const ReviewRequestOperation> RequestReviewFlow() override;
    std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;
};

} // namespace Torvane::Rating
