/*
 * Checks how a language is identified: by its position in the table, by its table code and by the
 * locale of the desktop. The desktop's code is first mapped to a table code, then looked up, and
 * English is the answer when nothing matches. The same locale cases drive the direct query and the
 * first-start default of the preferences, so both must agree. Locale variables belong to the whole
 * process, so they are saved and restored around each case.
 */
#include "game/localization/ApplicationLanguage.h"

#include "game/data/SaveFixture.h"
#include "platform/app/AppInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace Torvane::Localization;

TEST(ApplicationLanguage, TablePositionIsTheValueAndCodesResolve) {
    const auto& languages = SupportedLanguages();
    for (std::size_t i = 0; i < languages.size(); ++i) {
        // The stored preference is this position, so moving a row would make saved numbers select
        // another language.
        EXPECT_EQ(static_cast<std::size_t>(languages[i].language), i);
        EXPECT_EQ(FindLanguage(languages[i].code), languages[i].language);
    }
    // Indonesian is listed under the older code in; the lookup also ignores case, as EN shows.
    EXPECT_EQ(FindLanguage("in"), ApplicationLanguage::Indonesian);
    EXPECT_EQ(FindLanguage("EN"), ApplicationLanguage::English);
    EXPECT_EQ(FindLanguage("id"), std::nullopt); // the download name, not the table code
    EXPECT_EQ(FindLanguage("ca"), std::nullopt);
    EXPECT_EQ(FindLanguage(""), std::nullopt);
}

TEST(ApplicationLanguage, OutOfRangeValuesReadAsEnglish) {
    // Arabic at 30 is the last position, so 31 is the first value past the end.
    EXPECT_EQ(LanguageFromIndex(30), ApplicationLanguage::Arabic);
    EXPECT_EQ(LanguageFromIndex(31), ApplicationLanguage::English);
    EXPECT_EQ(LanguageFromIndex(-1), ApplicationLanguage::English);
    // A cast can produce a value outside the table; the code lookup must not index with it.
    EXPECT_EQ(LanguageCode(static_cast<ApplicationLanguage>(200)), "en");
    EXPECT_EQ(LanguageName(ApplicationLanguage::Servian), "Servian");
}

namespace {

// Sets the three locale variables for one case and puts the machine's values back afterwards.
class LocaleEnvironment {
public:
    static constexpr const char* VARIABLES[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    // The values are copied into strings because a later setenv or unsetenv may invalidate the
    // pointer getenv returned.
    LocaleEnvironment() {
        for (std::size_t i = 0; i < 3; ++i) {
            const char* value = std::getenv(VARIABLES[i]);
            m_saved[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    // A variable that was unset before is passed as null and so removed again, not left behind as
    // an empty string.
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < 3; ++i) Set(VARIABLES[i], m_saved[i] ? m_saved[i]->c_str() : nullptr);
    }
    static void Set(const char* variable, const char* value) {
        if (value)
            ::setenv(variable, value, 1);
        else
            ::unsetenv(variable);
    }

private:
    std::optional<std::string> m_saved[3];
};

// A null pointer means the variable is unset, which is a different case from an empty string.
struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    ApplicationLanguage expected;
};

// The last three rows fix the precedence: LC_ALL before LC_MESSAGES before LANG, with empty values
// passed over.
constexpr LocaleCase LOCALE_CASES[] = {
    {nullptr, nullptr, "de_DE.UTF-8", ApplicationLanguage::German},
    {nullptr, nullptr, "pt_BR", ApplicationLanguage::Portuguese},
    {nullptr, nullptr, "id_ID.UTF-8", ApplicationLanguage::Indonesian},
    {nullptr, nullptr, "nb_NO.UTF-8", ApplicationLanguage::Norwegian},
    {nullptr, nullptr, "ar_EG.UTF-8", ApplicationLanguage::Arabic},
    {nullptr, nullptr, "zh_CN.UTF-8", ApplicationLanguage::Chinese},
    {nullptr, nullptr, "C", ApplicationLanguage::English},
    {nullptr, nullptr, "POSIX", ApplicationLanguage::English},
    {nullptr, nullptr, nullptr, ApplicationLanguage::English},
    {nullptr, nullptr, "ca_ES.UTF-8", ApplicationLanguage::English}, // a language without texts
    {"fr_FR.UTF-8", "es_ES.UTF-8", "de_DE.UTF-8", ApplicationLanguage::French},
    {nullptr, "es_ES.UTF-8", "de_DE.UTF-8", ApplicationLanguage::Spanish},
    {"", "", "sv_SE.UTF-8", ApplicationLanguage::Swedish}, // empty variables count as unset
};

} // namespace

TEST(ApplicationLanguage, DesktopLocaleGivesTheSystemLanguage) {
    for (const LocaleCase& row : LOCALE_CASES) {
        // Declared inside the loop so that its destructor restores the machine's values after each
        // row, also when an expectation fails.
        LocaleEnvironment environment;
        LocaleEnvironment::Set("LC_ALL", row.lcAll);
        LocaleEnvironment::Set("LC_MESSAGES", row.lcMessages);
        LocaleEnvironment::Set("LANG", row.lang);
        EXPECT_EQ(SystemApplicationLanguage(), row.expected) << (row.lang ? row.lang : "(unset)");
    }
    EXPECT_EQ(TableCodeOfSystemCode("id"), "in");
    EXPECT_EQ(TableCodeOfSystemCode("NN"), "no");
    // A code without a mapping comes back unchanged; the table lookup then finds nothing, which is
    // how ca_ES ends in English.
    EXPECT_EQ(TableCodeOfSystemCode("ca"), "ca");
}

// The fixture supplies m_store, which holds no selected language at the start.
class FirstStartLanguageTest : public Torvane::Testing::SaveFixture {};

// No stored language: the desktop's is selected, and stored (as its table position) once the settings save.
TEST_F(FirstStartLanguageTest, SelectedLanguageDefaultsToTheDesktopLanguage) {
    using Torvane::Data::GamePreferences;
    for (const LocaleCase& row : LOCALE_CASES) {
        LocaleEnvironment environment;
        LocaleEnvironment::Set("LC_ALL", row.lcAll);
        LocaleEnvironment::Set("LC_MESSAGES", row.lcMessages);
        LocaleEnvironment::Set("LANG", row.lang);
        GamePreferences::SetStore(m_store.get()); // read again on the next use
        EXPECT_EQ(LanguageFromIndex(GamePreferences::SelectedLanguageIndex()), row.expected)
            << (row.lang ? row.lang : "(unset)");
        // Reading the default must not write it, otherwise the first desktop language would stick
        // for the following rows.
        EXPECT_FALSE(m_store->HasKey(GamePreferences::K_selectedLanguage));
    }
    LocaleEnvironment environment;
    // LC_ALL alone is enough here, since it outranks whatever the machine has in the other two
    // variables.
    LocaleEnvironment::Set("LC_ALL", "id_ID.UTF-8");
    GamePreferences::SetStore(m_store.get());
    // Writes back the default just read: id maps to in, whose table position is 10.
    GamePreferences::SetSelectedLanguageIndex(GamePreferences::SelectedLanguageIndex());
    EXPECT_EQ(m_store->GetInt(GamePreferences::K_selectedLanguage, -1), 10);
    EXPECT_EQ(LanguageCode(LanguageFromIndex(m_store->GetInt(GamePreferences::K_selectedLanguage, -1))),
              "in");
    // A stored language wins over the desktop's.
    LocaleEnvironment::Set("LC_ALL", "de_DE.UTF-8");
    GamePreferences::SetStore(m_store.get());
    EXPECT_EQ(LanguageFromIndex(GamePreferences::SelectedLanguageIndex()), ApplicationLanguage::Indonesian);
}
