#include "game/localization/ApplicationLanguage.h"

#include <gtest/gtest.h>

using namespace Torvane::Localization;

TEST(ApplicationLanguage, TablePositionIsTheValueAndCodesResolve) {
    const auto& languages = SupportedLanguages();
    for (std::size_t i = 0; i < languages.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(languages[i].language), i);
        EXPECT_EQ(FindLanguage(languages[i].code), languages[i].language);
    }
    EXPECT_EQ(FindLanguage("in"), ApplicationLanguage::Indonesian);
    EXPECT_EQ(FindLanguage("EN"), ApplicationLanguage::English);
    EXPECT_EQ(FindLanguage("id"), std::nullopt); // the download name, not the table code
    EXPECT_EQ(FindLanguage("ca"), std::nullopt);
    EXPECT_EQ(FindLanguage(""), std::nullopt);
}

TEST(ApplicationLanguage, OutOfRangeValuesReadAsEnglish) {
    EXPECT_EQ(LanguageFromIndex(30), ApplicationLanguage::Arabic);
    EXPECT_EQ(LanguageFromIndex(31), ApplicationLanguage::English);
    EXPECT_EQ(LanguageFromIndex(-1), ApplicationLanguage::English);
    EXPECT_EQ(LanguageCode(static_cast<ApplicationLanguage>(200)), "en");
    EXPECT_EQ(LanguageName(ApplicationLanguage::Servian), "Servian");
}
