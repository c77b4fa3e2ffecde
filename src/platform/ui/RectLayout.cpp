/*
 * Computes rectangle placement, canvas scale and safe-area anchors as plain functions of their
 * arguments, with no shared state. PlaceRect resolves a spec against a parent; the offset
 * functions express the same spec as edge distances from its anchors, and their setters move one
 * corner while the opposite one stays put.
 */
#include "platform/ui/RectLayout.h"

#include <algorithm>
#include <cmath>

namespace Torvane::Platform {

RectPlacement PlaceRect(const Rect& parentRect, const RectLayoutSpec& spec) {
    const float ax0 = parentRect.x + spec.anchorMin.x * parentRect.width;
    const float ax1 = parentRect.x + spec.anchorMax.x * parentRect.width;
    const float ay0 = parentRect.y + spec.anchorMin.y * parentRect.height;
    const float ay1 = parentRect.y + spec.anchorMax.y * parentRect.height;
    // With a 200 x 100 parent at the origin and the default spec, the anchors coincide at (100,
    // 50), the size is 100 x 100 and the local rectangle starts at (-50, -50). Anchors that are
    // apart make the size follow the parent.
    const Vector2 size{ax1 - ax0 + spec.sizeDelta.x, ay1 - ay0 + spec.sizeDelta.y};
    const Vector2 reference{Lerp(ax0, ax1, spec.pivot.x), Lerp(ay0, ay1, spec.pivot.y)};
    return {reference + spec.anchoredPosition,
            {-spec.pivot.x * size.x, -spec.pivot.y * size.y, size.x, size.y}};
}

Vector2 OffsetMin(const RectLayoutSpec& s) {
    return {s.anchoredPosition.x - s.sizeDelta.x * s.pivot.x,
            s.anchoredPosition.y - s.sizeDelta.y * s.pivot.y};
}

Vector2 OffsetMax(const RectLayoutSpec& s) {
    return {s.anchoredPosition.x + s.sizeDelta.x * (1.0f - s.pivot.x),
            s.anchoredPosition.y + s.sizeDelta.y * (1.0f - s.pivot.y)};
}

void SetOffsetMin(RectLayoutSpec& s, Vector2 offsetMin) {
    // Size and position must change together to keep OffsetMax fixed. With pivot 0.5, size 100 and
    // position 0, moving the minimum from -50 to -30 gives size 80 and position 10, so the maximum
    // remains 50.
    const Vector2 change = offsetMin - OffsetMin(s);
    s.sizeDelta = s.sizeDelta - change;
    s.anchoredPosition =
        s.anchoredPosition + Vector2{change.x * (1.0f - s.pivot.x), change.y * (1.0f - s.pivot.y)};
}

void SetOffsetMax(RectLayoutSpec& s, Vector2 offsetMax) {
    // Mirror case of SetOffsetMin: growth is shared out by the pivot, so the minimum corner holds
    // still.
    const Vector2 change = offsetMax - OffsetMax(s);
    s.sizeDelta = s.sizeDelta + change;
    s.anchoredPosition = s.anchoredPosition + Vector2{change.x * s.pivot.x, change.y * s.pivot.y};
}

void Stretch(RectLayoutSpec& s) {
    s.anchorMin = {0.0f, 0.0f};
    s.anchorMax = {1.0f, 1.0f};
    s.pivot = {0.5f, 0.5f};
    s.anchoredPosition = {};
    s.sizeDelta = {};
}

float CanvasScaleFactor(int screenWidth, int screenHeight, Vector2 designSize, float matchWidthOrHeight) {
    // Also keeps zero and negative ratios out of the logarithms below.
    if (screenWidth <= 0 || screenHeight <= 0 || designSize.x <= 0.0f || designSize.y <= 0.0f) return 0.0f;
    const float logWidth = std::log2(static_cast<float>(screenWidth) / designSize.x);
    const float logHeight = std::log2(static_cast<float>(screenHeight) / designSize.y);
    // Blending logarithms makes doubling and halving cancel out: ratios 2 and 0.5 at a match of
    // 0.5 give 1, where a plain average would give 1.25.
    return std::exp2(Lerp(logWidth, logHeight, std::clamp(matchWidthOrHeight, 0.0f, 1.0f)));
}

std::optional<AnchorPair> SafeAreaAnchors(const Rect& safeArea, int screenWidth, int screenHeight,
                                          bool conformX, bool conformY) {
    if (screenWidth <= 0 || screenHeight <= 0) return std::nullopt;
    Rect area = safeArea;
    const auto w = static_cast<float>(screenWidth);
    const auto h = static_cast<float>(screenHeight);
    // Replaced before the check below, so a bad value on an axis that does not conform cannot
    // reject the result.
    if (!conformX) area.x = 0.0f, area.width = w;
    if (!conformY) area.y = 0.0f, area.height = h;
    // On a 2000 pixel high screen, a safe area from y = 100 with height 1800 gives vertical
    // anchors 0.05 and 0.95.
    const AnchorPair anchors{{area.x / w, area.y / h}, {area.XMax() / w, area.YMax() / h}};
    // Written so that NaN fails too.
    if (!(anchors.min.x >= 0.0f && anchors.min.y >= 0.0f && anchors.max.x >= 0.0f && anchors.max.y >= 0.0f))
        return std::nullopt;
    return anchors;
}

} // namespace Torvane::Platform
