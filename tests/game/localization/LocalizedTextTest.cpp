#include "game/localization/LocalizedText.h"
#include "game/app/LocalizationServices.h"
#include "game/localization/HttpLanguageDownloader.h"
#include "game/localization/LocalizationManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/core/Utf8.h"
#include "platform/present/SceneDrawer.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/text/RichText.h"
#include "platform/render/text/RightToLeftShaper.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <fmt/format.h>

using namespace Torvane::Localization;
using namespace Torvane::Platform;
using Torvane::App::GameLocalizationServices;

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
        LocalizationManager::Services services;
        services.builtInJson = [](ApplicationLanguage language) -> std::string {
            static const std::map<ApplicationLanguage, std::string> tables = {
                {ApplicationLanguage::English, R"({"play":"Play","rules":"First line<br>Second line"})"},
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
    void TearDown() override { Screen::Reset(); }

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

    // A label centred across the canvas, y up from its middle in design units.
    Label& PlaceLabel(GameObject& canvas, const std::string& name, float y, Vector2 size, float fontSize,
                      VerticalAlignment vertical) {
        auto& object = m_harness.ActiveScene().CreateObject(name, &canvas);
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetAnchoredPosition({0.0f, y});
        rect.SetSizeDelta(size);
        auto& label = object.AddComponent<Label>();
        label.SetFontSize(fontSize);
        label.SetAlignment(HorizontalAlignment::Center, vertical);
        return label;
    }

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
    EXPECT_FLOAT_EQ(SpacingOf(two), LocalizedText::ArabicLabelSpacing());
    EXPECT_FLOAT_EQ(SpacingOf(one), 5.0f);
}

namespace {

// The rows of a screen rectangle that hold any lit pixel.
struct InkRows {
    int top = -1;
    int bottom = -1;
};

InkRows InkOf(const HeadlessRenderer& renderer, int x0, int y0, int x1, int y1) {
    InkRows rows;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if ((renderer.PixelAt(x, y) >> 24) > 128) {
                if (rows.top < 0) rows.top = y - y0;
                rows.bottom = y - y0;
                break;
            }
    return rows;
}

constexpr const char* FIRST_LINE = "سطر أول للعبة";
constexpr const char* SECOND_LINE = "يجب أن تلعب جيدا";

} // namespace

// Drawn for real: the first line alone, the second alone, the two as the localised label sets them, and the
// two at the label's plain spacing. The localised pair must stack in reading order, closer than plain, with
// no row of the first line's ink reaching into the second's.
TEST_F(LocalizedTextTest, ArabicTwoLineLabelDrawsTighterWithoutOverlap) {
    m_selected = ApplicationLanguage::Arabic;
    m_services.shapeArabic = [](std::string_view text) { return RightToLeftShaper::Shape(text); };
    m_services.builtInJson = [](ApplicationLanguage) {
        return fmt::format(R"({{"rules":"{}<br>{}"}})", FIRST_LINE, SECOND_LINE);
    };
    auto renderer = HeadlessRenderer::Create(1242, 2688).ValueOr(nullptr);
    ASSERT_TRUE(renderer);
    auto& canvas = m_harness.ActiveScene().CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    constexpr float ROWS[] = {900.0f, 300.0f, -300.0f, -900.0f};
    const auto place = [&](const std::string& name, float y) -> Label& {
        return PlaceLabel(canvas, name, y, {1000.0f, 400.0f}, 80.0f, VerticalAlignment::Top);
    };
    place("first", ROWS[0]).SetText(RightToLeftShaper::Shape(FIRST_LINE));
    place("second", ROWS[1]).SetText(RightToLeftShaper::Shape(SECOND_LINE));
    auto& localized = place("rules", ROWS[2]).GetGameObject().AddComponent<LocalizedText>();
    localized.m_key = "rules";
    place("plain", ROWS[3])
        .SetText(RightToLeftShaper::Shape(FIRST_LINE) + "<br>" + RightToLeftShaper::Shape(SECOND_LINE));
    AddManager();
    m_harness.Step();
    ASSERT_EQ(LinesOf(localized), 2);
    ASSERT_FLOAT_EQ(SpacingOf(localized), LocalizedText::ArabicLabelSpacing());

    DrawStats stats = SceneDrawer().DrawFrame(*renderer, m_harness.GetRuntime());
    EXPECT_EQ(stats.graphics, 4);
    ASSERT_TRUE(renderer->SavePng((std::filesystem::current_path() / "arabic_two_lines.png").string()));
    InkRows ink[4];
    for (int i = 0; i < 4; ++i) {
        const int top = static_cast<int>(2688.0 / 2 - ROWS[i] - 200);
        ink[i] = InkOf(*renderer, 121, top, 1121, top + 400);
        ASSERT_GE(ink[i].top, 0) << i;
    }
    // Each pair starts with the first line's ink; the second line's drawing ends the pair.
    EXPECT_EQ(ink[2].top, ink[0].top);
    const int pitch = ink[2].bottom - ink[1].bottom;
    const int plainPitch = ink[3].bottom - ink[1].bottom;
    EXPECT_GT(ink[1].top + pitch, ink[0].bottom) << "the lines overlap";
    EXPECT_LT(pitch, plainPitch) << "Arabic lines are not closer than plain ones";
}

namespace {

// Answers every request at once with one body, as a server on the same machine might.
class AnsweringDownloader : public ILanguageDownloader {
public:
    explicit AnsweringDownloader(std::string body) : m_body(std::move(body)) {}
    void Get(const std::string&, std::function<void(LanguageDownloadReply)> done) override {
        done({true, m_body, {}});
    }

private:
    std::string m_body;
};

struct ColourCount {
    int gold = 0;
    int red = 0;
};

ColourCount ColoursIn(const HeadlessRenderer& renderer, int x0, int y0, int x1, int y1) {
    ColourCount count;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = renderer.PixelAt(x, y);
            const int r = static_cast<int>(p >> 24), g = static_cast<int>((p >> 16) & 0xFF),
                      b = static_cast<int>((p >> 8) & 0xFF);
            if (r > 200 && g > 150 && g < 230 && b < 110) ++count.gold;
            if (r > 180 && g < 90 && b < 90) ++count.red;
        }
    return count;
}

// The characters a label draws, without the tags it reads.
std::u32string DrawnText(const Label& label) {
    std::u32string text;
    for (const RichChar& c : ParseRichText(DecodeUtf8(label.Text()).codepoints).chars) text.push_back(c.cp);
    return text;
}

} // namespace

// Drawn for real in Arabic: the game's own gold style colours exactly its word; a downloaded colour tag, a
// downloaded "br>r>" and a reversed tag stay plain text on one line. The picture is kept as
// arabic_rich_text.png.
TEST_F(LocalizedTextTest, ArabicLabelsDrawTheGameStylesAndNoDownloadedMarkup) {
    m_selected = ApplicationLanguage::Arabic;
    m_services.shapeArabic = GameLocalizationServices("", nullptr).shapeArabic; // the game's own shaper
    m_services.builtInJson = [](ApplicationLanguage language) -> std::string {
        if (language != ApplicationLanguage::Arabic) return {};
        return R"({"title":"اربح <style=gold_text>ثلاث</style> تلميحات","offer":"عرض"})";
    };
    const auto folder = std::filesystem::temp_directory_path() /
                        ("torvane-rich-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(folder);
    m_services.dataFolder = folder;
    m_services.serverUrl = "http://127.0.0.1:9/texts/";
    m_services.downloader = std::make_shared<AnsweringDownloader>(
        R"({"offer":"عرض <color=#FF0000>أحمر</color> br>r> <style=gold_text>ذهبي</style> >elyts/<نص"})");

    // The canvas's reference size: one design unit is one pixel.
    auto renderer = HeadlessRenderer::Create(1242, 2688).ValueOr(nullptr);
    ASSERT_TRUE(renderer);
    auto& canvas = m_harness.ActiveScene().CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    const auto place = [&](const std::string& key, float y) -> LocalizedText& {
        auto& label = PlaceLabel(canvas, key, y, {1200.0f, 300.0f}, 40.0f, VerticalAlignment::Middle);
        label.SetWordWrap(false); // every line is one the text asked for
        auto& text = label.GetGameObject().AddComponent<LocalizedText>();
        text.m_key = key;
        return text;
    };
    auto& title = place("title", 250.0f);
    auto& offer = place("offer", -250.0f);
    AddManager();
    m_harness.Step();
    ASSERT_EQ(LocalizationManager::GetValue("offer", false, false).find("<color"), std::string::npos);
    SceneDrawer().DrawFrame(*renderer, m_harness.GetRuntime());
    ASSERT_TRUE(renderer->SavePng((std::filesystem::current_path() / "arabic_rich_text.png").string()));
    std::filesystem::remove_all(folder);

    EXPECT_EQ(LinesOf(title), 1);
    EXPECT_EQ(LinesOf(offer), 1);
    // No tag of the game shows as text: the title draws Arabic letters and spaces only.
    for (char32_t c : DrawnText(*title.m_text.Get())) EXPECT_TRUE(c == U' ' || c >= 0x600) << int(c);
    const ColourCount top = ColoursIn(*renderer, 21, 944, 1221, 1244);
    const ColourCount bottom = ColoursIn(*renderer, 21, 1444, 1221, 1744);
    EXPECT_GT(top.gold, 200) << "the game's gold word is not gold";
    EXPECT_EQ(top.red, 0);
    EXPECT_GT(bottom.gold, 200) << "the downloaded gold span is not gold";
    EXPECT_EQ(bottom.red, 0) << "a downloaded colour tag was obeyed";
}
