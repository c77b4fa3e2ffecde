/*
 * Keeps the fixed table of supported languages and converts between enum values, stored indexes,
 * table codes and system codes. Lookups by value index the table directly, while lookups by code
 * scan it without regard to case. A system code first goes through the alias step and then through
 * the scan. Unusable values and unsupported system languages end as English, while FindLanguage
 * reports a miss to its caller.
 */
#include "game/localization/ApplicationLanguage.h"

#include "platform/app/AppInfo.h"

namespace Torvane::Localization {

namespace {

// Entry indexes this array by enum value, so the rows must keep the enumerators' order: row 4 has
// to be English. Too few rows would still compile, padded with empty codes that FindLanguage("")
// would match.
constexpr std::array<SupportedLanguage, LANGUAGE_COUNT> LANGUAGES = {{
    {"bg", ApplicationLanguage::Bulgarian, "Bulgarian"},
    {"cs", ApplicationLanguage::Czech, "Czech"},
    {"da", ApplicationLanguage::Danish, "Danish"},
    {"nl", ApplicationLanguage::Duch, "Duch"},
    {"en", ApplicationLanguage::English, "English"},
    {"fi", ApplicationLanguage::Finnish, "Finnish"},
    {"fr", ApplicationLanguage::French, "French"},
    {"de", ApplicationLanguage::German, "German"},
    {"el", ApplicationLanguage::Greek, "Greek"},
    {"hu", ApplicationLanguage::Hungarian, "Hungarian"},
    {"in", ApplicationLanguage::Indonesian, "Indonesian"},
    {"it", ApplicationLanguage::Italian, "Italian"},
    {"lv", ApplicationLanguage::Latvian, "Latvian"},
    {"lt", ApplicationLanguage::Lithuanian, "Lithuanian"},
    {"ms", ApplicationLanguage::Malay, "Malay"},
    {"no", ApplicationLanguage::Norwegian, "Norwegian"},
    {"pl", ApplicationLanguage::Polish, "Polish"},
    {"pt", ApplicationLanguage::Portuguese, "Portuguese"},
    {"ro", ApplicationLanguage::Romanian, "Romanian"},
    {"ru", ApplicationLanguage::Russian, "Russian"},
    {"sr", ApplicationLanguage::Servian, "Servian"},
    {"sk", ApplicationLanguage::Slovak, "Slovak"},
    {"es", ApplicationLanguage::Spanish, "Spanish"},
    {"sv", ApplicationLanguage::Swedish, "Swedish"},
    {"tr", ApplicationLanguage::Turkish, "Turkish"},
    {"uk", ApplicationLanguage::Ukranian, "Ukranian"},
    {"ja", ApplicationLanguage::Japanese, "Japanese"},
    {"ko", ApplicationLanguage::Korean, "Korean"},
    {"hi", ApplicationLanguage::Hindi, "Hindi"},
    {"zh", ApplicationLanguage::Chinese, "Chinese"},
    {"ar", ApplicationLanguage::Arabic, "Arabic"},
}};

// Shifts ASCII capitals only and ignores the locale; other bytes pass through.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameCode(std::string_view a, std::string_view b) {
    // Equal lengths are needed before the loop, which indexes both views with one counter.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// A value such as 31 lies past the last row and gets row 4, so LanguageCode and LanguageName stay
// inside the table.
const SupportedLanguage& Entry(ApplicationLanguage language) {
    const auto index = static_cast<std::size_t>(language);
    return index < LANGUAGES.size() ? LANGUAGES[index]
                                    : LANGUAGES[static_cast<std::size_t>(ApplicationLanguage::English)];
}

} // namespace

const std::array<SupportedLanguage, LANGUAGE_COUNT>& SupportedLanguages() {
    return LANGUAGES;
}

std::string_view LanguageCode(ApplicationLanguage language) {
    return Entry(language).code;
}

std::string_view LanguageName(ApplicationLanguage language) {
    return Entry(language).name;
}

std::optional<ApplicationLanguage> FindLanguage(std::string_view code) {
    for (const auto& entry : LANGUAGES) {
        if (SameCode(entry.code, code)) return entry.language;
    }
    return std::nullopt;
}

ApplicationLanguage LanguageFromIndex(int index) {
    // The range is tested before the narrowing cast: 30 gives Arabic, -1 and 31 give English, and
    // 256 cannot wrap round to 0, Bulgarian.
    if (index < 0 || index >= static_cast<int>(LANGUAGE_COUNT)) return ApplicationLanguage::English;
    return static_cast<ApplicationLanguage>(index);
}

std::string TableCodeOfSystemCode(std::string_view systemCode) {
    struct Alias {
        std::string_view system;
        std::string_view table;
    };
    static constexpr std::array<Alias, 3> ALIASES = {{{"id", "in"}, {"nb", "no"}, {"nn", "no"}}};
    for (const auto& alias : ALIASES) {
        if (SameCode(alias.system, systemCode)) return std::string(alias.table);
    }
    return std::string(systemCode);
}

ApplicationLanguage SystemApplicationLanguage() {
    // "nb" becomes "no" and is found as Norwegian; "th" has no alias and no row, so it ends as
    // English.
    return FindLanguage(TableCodeOfSystemCode(Platform::AppInfo::SystemLanguage()))
        .value_or(ApplicationLanguage::English);
}

} // namespace Torvane::Localization
