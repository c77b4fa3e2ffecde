#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Torvane::Localization {

// One substitution rule of the Hindi glyph conversion. The kind flags are checked in declaration order;
// a rule with a CharacterHexValue is a plain substitution.
struct CharacterAttributesHindi {
    std::string Character;
    bool Append = false;
    bool AppendBefore = false;
    bool AppendFirst = false;
    bool AppendStart = false;
    std::vector<std::string> CharacterCombinations;
    std::string CharacterHexValue;
    std::string CharacterHexValue2;
    std::string CharRetain;
    std::string CharRetain2;
    std::string CharName;
};

// Missing keys, and keys of the wrong type, leave the field at its empty value.
void from_json(const nlohmann::json& json, CharacterAttributesHindi& rule);

} // namespace Torvane::Localization
