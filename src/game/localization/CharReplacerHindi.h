#pragma once

#include "game/localization/CharacterAttributesHindi.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Torvane::Localization {

// Rewrites Devanagari text into the glyph order of a legacy-encoded Hindi font by an ordered rule table.
// Without a table every text passes unchanged, which is what the build ships: the platform's text shaping
// renders standard Devanagari itself.
class CharReplacerHindi {
public:
    static constexpr std::string_view DEFAULT_FONT_FILE_NAME = "HindiReplacement";

    // Loads the rule table named by the font file name from the assets; without one the rules stay empty.
    void LoadAttributes();
    // Replaces the rules with the JSON array of rule objects in text; false (rules kept) when it does not
    // parse.
    bool LoadAttributesFromJson(std::string_view text);
    void SetAttributes(std::vector<CharacterAttributesHindi> rules) {
        m_characterAttributes = std::move(rules);
    }
    const std::vector<CharacterAttributesHindi>& Attributes() const { return m_characterAttributes; }

    const std::string& FontFileName() const { return m_fontFileName; }
    void SetFontFileName(std::string name) { m_fontFileName = std::move(name); }

    // A conversion may grow a text to this many bytes: glyph reordering adds a few code points per letter,
    // while a table whose rules feed each other could double the text at every rule.
    static constexpr std::size_t GROWTH_FACTOR = 4;
    static constexpr std::size_t GROWTH_ALLOWANCE = 64;
    static constexpr std::size_t MaxOutputSize(std::size_t inputSize) {
        return inputSize * GROWTH_FACTOR + GROWTH_ALLOWANCE;
    }

    // Every rule sees the result of the rules before it. Rules whose code points are empty or not
    // hexadecimal, and empty combinations, are skipped. A text that the rules would grow past
    // MaxOutputSize comes back unchanged; the first such text is logged.
    std::string ConvertStringToHindi(std::string_view text) const;

private:
    std::vector<CharacterAttributesHindi> m_characterAttributes;
    std::string m_fontFileName{DEFAULT_FONT_FILE_NAME};
    mutable bool m_reportedRunaway = false;
};

} // namespace Torvane::Localization
