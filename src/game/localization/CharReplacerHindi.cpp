/*
 * Loads an ordered list of substitution rules from JSON and runs it over a text to produce the
 * glyph sequence of a Hindi font. Each rule lists the combinations to look for; its replacement is
 * either one code point or a composite built from several fields. The rules work on a shared copy
 * of the text, so their order matters. A size budget taken from the input stops rules that feed
 * each other, and the original text is then returned.
 */
#include "game/localization/CharReplacerHindi.h"

#include "game/localization/TextUtility.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <optional>

namespace Torvane::Localization {

using Platform::Log;

namespace {

// The names whose AppendFirst replacement carries the dot of CharRetain2.
constexpr std::array<std::string_view, 9> DOTTED_NAMES = {"ndh",  "ravo",  "ravi",  "rathi", "shki",
                                                          "kriy", "iksii", "dhrii", "sthree"};

bool IsDotted(std::string_view name) {
    for (auto dotted : DOTTED_NAMES) {
        if (dotted == name) return true;
    }
    return false;
}

// The replacement of one composite rule, or none when a field it needs is unusable.
std::optional<std::string> CompositeReplacement(const CharacterAttributesHindi& rule) {
    // The first set flag wins. CharName is literal text for Append, AppendBefore and a rule
    // without flags, but a hexadecimal code point for AppendFirst and AppendStart.
    if (rule.Append || rule.AppendBefore || rule.AppendFirst || rule.AppendStart) {
        auto append = CodePointText(rule.CharacterHexValue2);
        if (!append) return std::nullopt;
        if (rule.Append) return rule.CharName + *append;
        if (rule.AppendBefore) return *append + rule.CharName;
        if (rule.AppendFirst) {
            // U+006B is the letter k; this case puts it after the appended character and leaves
            // out CharRetain, while other names come first.
            if (rule.CharName == "006B") return *append + "k";
            auto append2 = CodePointText(rule.CharName);
            if (!append2) return std::nullopt;
            if (!IsDotted(rule.Character)) return *append2 + *append + rule.CharRetain;
            auto dot = CodePointText(rule.CharRetain2);
            if (!dot) return std::nullopt;
            Log::Debug("dot " + *dot);
            // Here the dot follows CharRetain; for the other dotted names it comes before it.
            if (rule.Character == "iksii") return *append2 + *append + rule.CharRetain + *dot;
            return *append2 + *append + *dot + rule.CharRetain;
        }
        auto append2 = CodePointText(rule.CharName);
        if (!append2) return std::nullopt;
        return *append2 + rule.CharRetain + *append;
    }
    return rule.CharName;
}

// Replaces every occurrence of from, unless the result would be longer than limit: then the text stays as it
// is and the answer is false. The length is counted before anything is built.
bool ReplaceAllWithin(std::string& text, std::string_view from, std::string_view to, std::size_t limit) {
    // An empty pattern matches without advancing, so the counting loop below would not end.
    if (from.empty()) return true;
    std::size_t count = 0;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + from.size())) ++count;
    if (count == 0) return true;
    // Taking the minimum keeps the unsigned subtraction from wrapping when the text is already
    // over the limit.
    const std::size_t room = limit - std::min(limit, text.size());
    // Dividing the room avoids an overflow in growth times count. Ten bytes "a" with limit 104
    // leave room 94, so each match may grow by 94 / 10 = 9: a 10-byte replacement passes, an
    // 11-byte one is refused.
    if (to.size() > from.size() && to.size() - from.size() > room / count) return false;
    ReplaceAll(text, from, to);
    return true;
}

} // namespace

void from_json(const nlohmann::json& json, CharacterAttributesHindi& rule) {
    // The reset clears values of a reused rule. An array item that is not an object stays an empty
    // rule, which has no combinations and so changes nothing.
    rule = {};
    if (!json.is_object()) return;
    auto text = [&](const char* key, std::string& field) {
        auto it = json.find(key);
        if (it != json.end() && it->is_string()) field = it->get<std::string>();
    };
    auto flag = [&](const char* key, bool& field) {
        auto it = json.find(key);
        if (it != json.end() && it->is_boolean()) field = it->get<bool>();
    };
    text("Character", rule.Character);
    flag("Append", rule.Append);
    flag("AppendBefore", rule.AppendBefore);
    flag("AppendFirst", rule.AppendFirst);
    flag("AppendStart", rule.AppendStart);
    if (auto it = json.find("CharacterCombinations"); it != json.end() && it->is_array()) {
        for (const auto& item : *it) {
            if (item.is_string()) rule.CharacterCombinations.push_back(item.get<std::string>());
        }
    }
    text("CharacterHexValue", rule.CharacterHexValue);
    text("CharacterHexValue2", rule.CharacterHexValue2);
    text("CharRetain", rule.CharRetain);
    text("CharRetain2", rule.CharRetain2);
    text("CharName", rule.CharName);
}

void CharReplacerHindi::LoadAttributes() {
    auto text = Platform::Resources::LoadText(m_fontFileName);
    if (!text) {
        Log::Debug("[CharReplacerHindi] No rule table; Hindi texts pass unchanged");
        return;
    }
    LoadAttributesFromJson(text.Value());
}

bool CharReplacerHindi::LoadAttributesFromJson(std::string_view text) {
    // With exceptions turned off, malformed JSON comes back as a discarded value, which is tested
    // before the current rules are touched.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_array()) {
        Log::Warning("[CharReplacerHindi] Rule table is not a JSON array: " + m_fontFileName);
        return false;
    }
    m_characterAttributes = json.get<std::vector<CharacterAttributesHindi>>();
    return true;
}

std::string CharReplacerHindi::ConvertStringToHindi(std::string_view text) const {
    // The budget comes from the input, not from the growing copy, so the rules share it: 10 bytes
    // may become at most 10 * 4 + 64 = 104.
    const std::size_t limit = MaxOutputSize(text.size());
    std::string working(text);
    const auto replace = [&](std::string_view from, std::string_view to) {
        if (ReplaceAllWithin(working, from, to, limit)) return true;
        if (!m_reportedRunaway) {
            m_reportedRunaway = true;
            Log::Warning(fmt::format("[CharReplacerHindi] The rules grow a text of {} bytes past {} bytes: "
                                     "such texts are shown unconverted",
                                     text.size(), limit));
        }
        return false;
    };
    for (const auto& rule : m_characterAttributes) {
        // A CharacterHexValue takes precedence over the kind flags; if it is unusable the whole
        // rule is skipped, without trying the composite form.
        if (!rule.CharacterHexValue.empty()) {
            auto replacement = CodePointText(rule.CharacterHexValue);
            if (!replacement) continue;
            for (const auto& combination : rule.CharacterCombinations) {
                // Returns the input, not the partly rewritten copy, so a text is converted by the
                // whole table or not at all.
                if (!replace(combination, *replacement)) return std::string(text);
            }
            continue;
        }
        // The composite is built when the first combination is found in the text and reused for
        // the rest of the rule, so rules that do not match cost only the searches.
        std::optional<std::string> replacement;
        bool resolved = false;
        for (const auto& combination : rule.CharacterCombinations) {
            if (combination.empty() || working.find(combination) == std::string::npos) continue;
            if (!resolved) {
                replacement = CompositeReplacement(rule);
                resolved = true;
            }
            if (!replacement) break;
            if (!replace(combination, *replacement)) return std::string(text);
        }
    }
    return working;
}

} // namespace Torvane::Localization
