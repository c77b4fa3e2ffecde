#include "game/localization/ApplicationLanguage.h"
#include "game/review/ScreenReview.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <string>

using namespace Torvane;

namespace {

// Every registered screen and dialog in every language at one shape: each visible label shows every glyph
// of its text and its laid-out text fits its rectangle. The failures list the language, screen, label and
// by how much it overflows.
std::string TextFaults(int width, int height) {
    std::string faults;
    int shots = 0;
    for (const Localization::SupportedLanguage& language : Localization::SupportedLanguages())
        for (const std::string& screen : Review::ReviewScreenNames()) {
            const Review::ReviewShot shot{screen, std::string(language.code), width, height, {}};
            const auto found = Review::CheckScreenTexts(shot);
            if (!found) {
                faults += fmt::format("{} {}: {}\n", language.code, screen, found.Message());
                continue;
            }
            ++shots;
            for (const Review::LabelFault& fault : found.Value())
                faults += fmt::format("{} {} {} \"{}\": text {:.1f}x{:.1f} in box {:.1f}x{:.1f}, {} missing "
                                      "glyph(s)\n",
                                      language.code, screen, fault.label, fault.text, fault.size.x,
                                      fault.size.y, fault.box.x, fault.box.y, fault.missingGlyphs);
        }
    EXPECT_EQ(shots, static_cast<int>(Localization::SupportedLanguages().size() *
                                      Review::ReviewScreenNames().size()));
    return faults;
}

TEST(EveryLanguageTextTest, EveryLabelOfEveryScreenFitsAndHasItsGlyphsOnAPhone) {
    EXPECT_EQ(TextFaults(1242, 2688), "");
}

TEST(EveryLanguageTextTest, EveryLabelOfEveryScreenFitsAndHasItsGlyphsOnATablet) {
    EXPECT_EQ(TextFaults(1536, 2048), "");
}

} // namespace
