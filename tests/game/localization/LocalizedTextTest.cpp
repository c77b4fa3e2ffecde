#include "game/localization/LocalizedText.h"
#include "game/localization/LocalizationManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <map>

using namespace Torvane::Localization;
using namespace Torvane::Platform;

namespace {

std::string TextOf(const LocalizedText& text) {
    const auto* label = text.m_text.Get();
    return label ? label->Text() : "<no label>";
}

float SpacingOf(const LocalizedText& text) {
    const auto* label = text.m_text.Get();
    return label ? label->LineSpacing() : -1.0f;
}

int LinesOf(const LocalizedText& text) {
    auto* label = text.m_text.Get();
    return label ? label->LineCount() : 0;
}

class LocalizedTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizationManager::ResetInstanceForTests();
        LocalizationManager::ResetTables();
        LocalizationManager::Services services;
        services.builtInJson = [](ApplicationLanguage language) -> std::string {
            static const std::map<ApplicationLanguage, std::string> tables = {
                {ApplicationLanguage::English, R"({"play":"Play","rules":"Rules"})"},
                {ApplicationLanguage::French, R"({"play":"Jouer"})"},
                {ApplicationLanguage::Arabic, R"({"play":"العب","rules":"سطر أول<br>سطر ثان"})"},
            };
            auto it = tables.find(language);
            return it == tables.end() ? std::string() : it->second;
        };
        services.selectedLanguage = [this] { return m_selected; };
        services.deviceLanguageCode = "en";
        m_services = std::move(services);
    }
    void TearDown() override {
        LocalizationManager::ResetInstanceForTests();
        LocalizationManager::ResetTables();
    }

    LocalizedText& MakeLabel(const std::string& key, float spacing) {
        auto& object = m_harness.ActiveScene().CreateObject(key);
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetSizeDelta({400.0f, 200.0f});
        auto& label = object.AddComponent<Label>();
        label.SetText("before");
        label.SetLineSpacing(spacing);
        auto& text = object.AddComponent<LocalizedText>();
        text.m_key = key;
        return text;
    }

    HeadlessHarness m_harness;
    ApplicationLanguage m_selected = ApplicationLanguage::French;
    LocalizationManager::Services m_services;

    // The manager wakes now, starts in the next frame and applies its texts at that frame's end.
    void AddManager() {
        m_harness.ActiveScene().CreateObject("localization").AddComponent<LocalizationManager>(m_services);
    }
};

} // namespace

TEST_F(LocalizedTextTest, FollowsTheLanguageAndKeepsItsTextForMissingKeys) {
    AddManager();
    auto& play = MakeLabel("play", 5.0f);
    auto& missing = MakeLabel("no_such_key", 0.0f);
    int changes = 0;
    auto subscription = play.OnLanguageChanged.Subscribe([&] { ++changes; });
    EXPECT_EQ(TextOf(play), "before"); // the tables stay empty until the end of the first frame
    m_harness.Step();
    EXPECT_EQ(TextOf(play), "Jouer");
    EXPECT_EQ(TextOf(missing), "before");
    EXPECT_EQ(changes, 2); // the built-in texts, then the offline download's fallback

    m_selected = ApplicationLanguage::English;
    LocalizationManager::ChangeLanguageLocal(ApplicationLanguage::English);
    EXPECT_EQ(TextOf(play), "Play");
    EXPECT_FLOAT_EQ(SpacingOf(play), 5.0f);
}

TEST_F(LocalizedTextTest, ArabicMultiLineLabelsGetTheirOwnSpacing) {
    m_selected = ApplicationLanguage::Arabic;
    auto& one = MakeLabel("play", 5.0f);
    auto& two = MakeLabel("rules", 5.0f);
    AddManager();
    m_harness.Step();
    ASSERT_GT(LinesOf(two), 1);
    EXPECT_FLOAT_EQ(SpacingOf(two), LocalizedText::ARABIC_MULTILINE_SPACING);
    EXPECT_FLOAT_EQ(SpacingOf(one), 5.0f);
}
