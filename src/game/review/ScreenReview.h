#pragma once

#include "platform/core/Result.h"
#include "platform/core/Vector.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Torvane::Review {

// One picture of a registered screen or dialog for review.
struct ReviewShot {
    // The registry name ("MainMenu", "DEVELOPER_TOOLS").
    std::string screen;
    // Two-letter language code of the texts ("en", "ar", "de").
    std::string language = "en";
    int width = 1242;
    int height = 2688;
    std::filesystem::path file;
};

// A variant of a screen's sample data, and when its frame is drawn.
struct ReviewSample {
    // "loss" for the game overview (a lost game); empty for the usual sample.
    std::string name;
    // Seconds to run once the screen is up; below 0, long enough for the screen's show animation (the game
    // overview: until its gift has opened).
    double seconds = -1.0;
};

inline constexpr int MIN_SIDE = 64;
inline constexpr int MAX_SIDE = 8192;

// The names of every registered screen and dialog, in the registry's order, then the house ads over the
// screens they cover ("HouseAdBanner", "HouseAdBannerReplay", "HouseAdInterstitial", "HouseAdRewarded").
std::vector<std::string> ReviewScreenNames();

// Builds the game scene headless on a fresh data folder of its own (the player's files are never read or
// written), shows the screen (a dialog over the main menu when there is one) with its records filled with
// sample data, lets its show animation finish on a manual clock and writes the frame as PNG to `file`.
// An error for an unknown screen or language, a side outside [MIN_SIDE, MAX_SIDE], or a failed write.
Platform::Result<void> RenderScreen(const ReviewShot& shot);
Platform::Result<void> RenderScreen(const ReviewShot& shot, const ReviewSample& sample);

// A visible label whose text shows a glyph no font has or does not fit its rectangle (after its own
// auto-size), measured in its layout in design units.
struct LabelFault {
    // The label's object and its parents, "Canvas/Dialog/Title".
    std::string label;
    std::string text;
    int missingGlyphs = 0;
    Platform::Vector2 size;
    Platform::Vector2 box;
};

// Shows the screen as RenderScreen does, without drawing it, and checks every visible label; the shot's file
// is not used.
Platform::Result<std::vector<LabelFault>> CheckScreenTexts(const ReviewShot& shot);

// Every registered screen and dialog in English, Arabic and German at the phone shape (1242x2688) and a
// tablet shape (1536x2048), as DIR/<language>_<phone|tablet>_<name>.png; the files written.
Platform::Result<std::vector<std::filesystem::path>> RenderAllScreens(const std::filesystem::path& folder);

} // namespace Torvane::Review
