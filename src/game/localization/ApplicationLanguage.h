#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Torvane::Localization {

// The value is the position in the supported-language table; stored in the preferences.
enum class ApplicationLanguage : std::uint8_t {
    Bulgarian = 0,
    Czech = 1,
    Danish = 2,
    Duch = 3,
    English = 4,
    Finnish = 5,
    French = 6,
    German = 7,
    Greek = 8,
    Hungarian = 9,
    Indonesian = 10,
    Italian = 11,
    Latvian = 12,
    Lithuanian = 13,
    Malay = 14,
    Norwegian = 15,
    Polish = 16,
    Portuguese = 17,
    Romanian = 18,
    Russian = 19,
    Servian = 20,
    Slovak = 21,
    Spanish = 22,
    Swedish = 23,
    Turkish = 24,
    Ukranian = 25,
    Japanese = 26,
    Korean = 27,
    Hindi = 28,
    Chinese = 29,
    Arabic = 30,
};

struct SupportedLanguage {
    std::string_view code;
    ApplicationLanguage language;
    std::string_view name;
};

inline constexpr std::size_t LANGUAGE_COUNT = 31;

const std::array<SupportedLanguage, LANGUAGE_COUNT>& SupportedLanguages();

// The table code ("in" for Indonesian); "en" for a value outside the table.
std::string_view LanguageCode(ApplicationLanguage language);
// The enumeration name, as the log lines show it.
std::string_view LanguageName(ApplicationLanguage language);
// The language of a table code, compared without regard to case; none when no entry has it.
std::optional<ApplicationLanguage> FindLanguage(std::string_view code);
// A stored byte read back as a language; English for a value outside the table.
ApplicationLanguage LanguageFromIndex(int index);

// The table's code for a two-letter code as the desktop gives it: the same code, except for the languages the
// table spells otherwise ("id" is Indonesian "in", "nb" and "nn" are Norwegian "no"). Other codes, of
// languages the game has no texts for too, come back as they are.
std::string TableCodeOfSystemCode(std::string_view systemCode);
// The desktop's interface language from the platform's app facts (the locale environment): one of the
// supported languages, else English. The default of the selected language on a first start.
ApplicationLanguage SystemApplicationLanguage();

} // namespace Torvane::Localization
