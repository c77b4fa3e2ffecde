/*
 * Drives the localization manager through start-up, downloads, language changes and lookups with
 * fakes for server, encryption and Arabic shaping. Start-up shows built-in texts at the end of the
 * first frame and asks for a download, which stays open until a test answers it. A good reply is
 * cached and laid over the built-in texts; a failed one falls back to the cache, then to the
 * built-in texts. Lookups add the English fallback, the Hindi replacement and the right-to-left
 * shaping. Time moves by a manual clock, so the waits between downloads need no real delay.
 */
#include "game/localization/LocalizationManager.h"

#include "platform/app/AppInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "platform/render/text/RightToLeftShaper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Torvane::Localization;
using Torvane::Platform::Files;
using Torvane::Platform::GameObject;
using Torvane::Platform::HeadlessHarness;
using Torvane::Platform::LogCapture;
using Torvane::Platform::LogLevel;
using namespace std::chrono_literals;

namespace {

// Holds every request until the test answers it, as a server would on a later frame.
class FakeDownloader : public ILanguageDownloader {
public:
    struct Request {
        std::string url;
        std::function<void(LanguageDownloadReply)> done;
    };
    // Nothing is called back from here, so a test can look at the state while the download is
    // still running.
    void Get(const std::string& url, std::function<void(LanguageDownloadReply)> done) override {
        requests.push_back({url, std::move(done)});
    }
    // An answered request stays in the list, so indexes and counts cover all requests since the
    // last clear. A wrong index throws and fails the test.
    void Answer(std::size_t index, LanguageDownloadReply reply) { requests.at(index).done(std::move(reply)); }
    std::vector<Request> requests;
};

// A successful reply has its flag set and its error text empty.
LanguageDownloadReply Ok(std::string body) {
    return {true, std::move(body), {}};
}

class LocalizationManagerTest : public ::testing::Test {
protected:
    // The seed and test name keep the folders of different tests apart. It is emptied first
    // because an aborted run may have left files in it.
    void SetUp() override {
        m_folder =
            std::filesystem::temp_directory_path() /
            ("torvane-localization-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        // The tables differ on purpose: French has no quit and English has, which shows the
        // fallback for a single key. No other language has greeting.
        m_builtIn[ApplicationLanguage::English] = R"({"play":"Play","quit":"Quit","greeting":"Hello"})";
        m_builtIn[ApplicationLanguage::French] = R"({"play":"Jouer"})";
        m_builtIn[ApplicationLanguage::Indonesian] = R"({"play":"Main"})";
        m_builtIn[ApplicationLanguage::Japanese] = R"({"play":"プレイ"})";
        m_builtIn[ApplicationLanguage::Arabic] =
            R"({"play":"العب","language_name_ar":"العربية","rules":"أ<br>ب<br>"})";
        m_builtIn[ApplicationLanguage::Hindi] = R"({"play":"खेलें"})";
    }

    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Builds the manager without running a frame, so tests can look at the state before start-up.
    // An empty server address means offline; the online address is never contacted, because the
    // fake downloader just records it.
    LocalizationManager& Make(bool online = true) {
        LocalizationManager::Services services;
        services.serverUrl = online ? "http://127.0.0.1:9/texts/" : "";
        services.downloader = m_downloader;
        services.dataFolder = m_folder;
        // The prefix stands for encryption: it shows in the file whether a text went through
        // encrypt, and decrypt refuses whatever lacks it.
        services.encrypt = [](std::string_view text) { return "ENC:" + std::string(text); };
        services.decrypt = [](std::string_view text) -> std::optional<std::string> {
            if (text.substr(0, 4) != "ENC:") return std::nullopt;
            return std::string(text.substr(4));
        };
        services.builtInJson = [this](ApplicationLanguage language) {
            auto it = m_builtIn.find(language);
            // A language without a built-in table yields an empty string.
            return it == m_builtIn.end() ? std::string() : it->second;
        };
        // Read at the time of the call, so a test can change m_selected after the manager exists.
        // The device code and the shaper are handed over here, so tests set those before Make.
        services.selectedLanguage = [this] { return m_selected; };
        services.deviceLanguageCode = m_deviceCode;
        services.shapeArabic = m_shaper;
        services.breadcrumb = [this](std::string_view text) { m_breadcrumbs.emplace_back(text); };
        m_object = &m_harness.ActiveScene().CreateObject("localization");
        m_manager = &m_object->AddComponent<LocalizationManager>(std::move(services));
        // Subscribed before the first frame runs, so the update sent by start-up is recorded too.
        m_updateSubscription = m_manager->ev_OnLanguageUpdated.Subscribe(
            [this](ApplicationLanguage language) { m_updates.push_back(language); });
        return *m_manager;
    }

    // The manager starts in the next frame and applies its texts at that frame's end.
    LocalizationManager& StartManager(bool online = true) {
        auto& manager = Make(online);
        m_harness.Step();
        return manager;
    }

    void DestroyManager() {
        m_object->Destroy();
        // The frame carries out the destroy request; after it, lookups find no manager.
        m_harness.Step();
        m_manager = nullptr;
    }

    // The wall clocks move with the manual clock; no frame needs to run.
    void Advance(std::chrono::minutes minutes) {
        // The clock takes seconds: 31 minutes are passed as 1860.
        m_harness.GetClock().Advance(std::chrono::duration<double>(minutes).count());
    }

    // Stores the text as given, so the caller writes the ENC: prefix for a readable cache and
    // leaves it out for an unreadable one.
    void WriteCache(const std::string& code, const std::string& stored) {
        std::filesystem::create_directories(m_folder / "Languages");
        ASSERT_TRUE(Files::WriteText(m_folder / "Languages" / (code + ".lang"), stored));
    }

    std::string ReadCache(const std::string& code) {
        // The marker for a missing file differs from an empty file, which would read as an empty
        // string.
        return Files::ReadText(m_folder / "Languages" / (code + ".lang")).ValueOr("<none>");
    }

    std::filesystem::path m_folder;
    std::map<ApplicationLanguage, std::string> m_builtIn;
    // Marks what it shaped; a test may put the game's real shaper in its place.
    std::function<std::string(std::string_view)> m_shaper = [](std::string_view text) {
        return "[rtl]" + std::string(text);
    };
    // Shared with the manager's services, so requests can still be answered after the manager is
    // destroyed.
    std::shared_ptr<FakeDownloader> m_downloader = std::make_shared<FakeDownloader>();
    ApplicationLanguage m_selected = ApplicationLanguage::English;
    std::string m_deviceCode = "en";
    std::vector<std::string> m_breadcrumbs;
    std::vector<ApplicationLanguage> m_updates;
    Torvane::Platform::EventSubscription m_updateSubscription;
    // Declared below the maps and lists that the service callbacks use, so it is destroyed before
    // them.
    HeadlessHarness m_harness;
    GameObject* m_object = nullptr;
    LocalizationManager* m_manager = nullptr;
};

} // namespace

TEST_F(LocalizationManagerTest, IndonesianIsRequestedAsIdAndCachedAsIn) {
    m_selected = ApplicationLanguage::Indonesian;
    auto& manager = Make();
    EXPECT_TRUE(LocalizationManager::HasInstance()); // registered when it woke
    EXPECT_TRUE(m_downloader->requests.empty());     // the start-up waits for the first frame's end
    m_harness.Step();
    EXPECT_EQ(LocalizationManager::GetValue("play"), "Main");
    // The built-in text is already shown while the request is open; start-up does not wait for the
    // server.
    ASSERT_EQ(m_downloader->requests.size(), 1u);
    EXPECT_EQ(m_downloader->requests[0].url, "http://127.0.0.1:9/texts/id");
    EXPECT_TRUE(manager.UpdatingLanguage());

    m_downloader->Answer(0, Ok(R"({"play":"Mainkan"})"));
    EXPECT_FALSE(manager.UpdatingLanguage());
    EXPECT_EQ(LocalizationManager::GetValue("play"), "Mainkan");
    // The reply goes into the cache under the table code and in encrypted form, while the request
    // used the download name.
    EXPECT_EQ(ReadCache("in"), R"(ENC:{"play":"Mainkan"})");
    EXPECT_FALSE(Files::Exists(m_folder / "Languages" / "id.lang"));
    // One update came from the built-in texts at start-up and one from the download, both for the
    // same language.
    EXPECT_EQ(m_updates, (std::vector{ApplicationLanguage::Indonesian, ApplicationLanguage::Indonesian}));
}

TEST_F(LocalizationManagerTest, FailedDownloadFallsBackToCacheThenBuiltIn) {
    m_selected = ApplicationLanguage::French;
    WriteCache("fr", R"(ENC:{"play":"Jouer [cache]"})");
    StartManager();
    EXPECT_EQ(LocalizationManager::GetValue("play"), "Jouer"); // built-in first, at start
    LogCapture log;
    // The cached text appears only now: the cache is read when the download has failed.
    m_downloader->Answer(0, {false, {}, "HTTP 503"});
    EXPECT_EQ(LocalizationManager::GetValue("play"), "Jouer [cache]");
    EXPECT_TRUE(log.Contains("[LocalizationManager] Language Download failed: HTTP 503", LogLevel::Warning));
    EXPECT_EQ(m_breadcrumbs.back(), "[LocalizationManager] Language Download failed: HTTP 503");

    // With the cache gone, the next failure has just the built-in table left.
    std::filesystem::remove(m_folder / "Languages" / "fr.lang");
    // One minute past the thirty-minute wait, so that the change below starts a new download.
    Advance(31min);
    LocalizationManager::ChangeLanguage(ApplicationLanguage::French);
    ASSERT_EQ(m_downloader->requests.size(), 2u);
    m_downloader->Answer(1, {false, {}, "timeout"});
    EXPECT_EQ(LocalizationManager::GetValue("play"), "Jouer");
}

TEST_F(LocalizationManagerTest, OfflineDownloadFailsAtOnceWithBuiltInTexts) {
    m_selected = ApplicationLanguage::French;
    // The capture has to exist before start-up, because offline the failure is logged within the
    // first frame.
    LogCapture log;
    auto& manager = StartManager(false);
    EXPECT_TRUE(m_downloader->requests.empty());
    // The failure ends the download at once; a flag left set would block later language changes
    // from downloading.
    EXPECT_FALSE(manager.UpdatingLanguage());
    EXPECT_EQ(LocalizationManager::GetValue("play"), "Jouer");
    EXPECT_EQ(log.Count("Language Download failed", LogLevel::Warning), 1);
}

TEST_F(LocalizationManagerTest, SettingsExitsDownloadAgainOnlyAfterThirtyMinutes) {
    StartManager();
    m_downloader->Answer(0, Ok(R"({"play":"Play!"})"));
    Advance(10min);
    // This call and the next come 10 and 20 minutes after the download, both within the wait.
    LocalizationManager::ChangeLanguage(ApplicationLanguage::English);
    Advance(10min);
    LocalizationManager::ChangeLanguage(ApplicationLanguage::English);
    EXPECT_EQ(m_downloader->requests.size(), 1u);
    Advance(50min); // 70 minutes after the download
    LocalizationManager::ChangeLanguage(ApplicationLanguage::English);
    ASSERT_EQ(m_downloader->requests.size(), 2u);
    // The breadcrumb names the language in words and is written for the change that did start a
    // download.
    EXPECT_EQ(m_breadcrumbs.back(), "Change application language to 'English'");
    // A change asked while a download runs starts no second one.
    LocalizationManager::ChangeLanguage(ApplicationLanguage::French);
    EXPECT_EQ(m_downloader->requests.size(), 2u);
}

TEST_F(LocalizationManagerTest, GarbageReplyLeavesTableAndCacheUnchanged) {
    m_selected = ApplicationLanguage::French;
    const std::string good = R"(ENC:{"play":"Jouer [cache]"})";
    WriteCache("fr", good);
    auto& manager = StartManager();
    // A login page often arrives with a success status, so the content decides. The refused reply
    // counts as a failed download, which brings up the cached text.
    m_downloader->Answer(0, Ok("<html><body>Sign in to the hotel Wi-Fi</body></html>"));
    EXPECT_EQ(ReadCache("fr"), good);
    EXPECT_EQ(LocalizationManager::GetValue("play"), "Jouer [cache]");

    // In turn: an array as root, a number as text, an object without its closing brace, and
    // nothing at all.
    for (const char* body : {R"(["play"])", R"({"play":3})", R"({"play":"x")", ""}) {
        // Without the wait, the change would start no request and the answer would go to an old
        // one.
        Advance(31min);
        LocalizationManager::ChangeLanguage(ApplicationLanguage::French);
        // The newest request is last, since the list keeps the answered ones.
        m_downloader->Answer(m_downloader->requests.size() - 1, Ok(body));
        EXPECT_EQ(ReadCache("fr"), good) << body;
        EXPECT_EQ(LocalizationManager::GetValue("play"), "Jouer [cache]") << body;
    }
    EXPECT_FALSE(manager.UpdatingLanguage());
}

TEST_F(LocalizationManagerTest, ReplyForALanguageAlreadyLeftIsDroppedAndTheNewChoiceFetched) {
    m_selected = ApplicationLanguage::French;
    StartManager();
    m_selected = ApplicationLanguage::Japanese;
    // Switches the texts without asking the server, so the Japanese table is shown while the
    // French request is still open.
    LocalizationManager::ChangeLanguageLocal(ApplicationLanguage::Japanese);
    LocalizationManager::ChangeLanguage(ApplicationLanguage::Japanese); // ignored: French still downloads
    ASSERT_EQ(m_downloader->requests.size(), 1u);

    // The late French reply is neither shown nor cached. Its arrival ends the running download,
    // and that is when the ignored choice is requested.
    m_downloader->Answer(0, Ok(R"({"play":"Jouer [serveur]"})"));
    EXPECT_EQ(LocalizationManager::GetValue("play"), "プレイ");
    EXPECT_FALSE(Files::Exists(m_folder / "Languages" / "fr.lang"));
    ASSERT_EQ(m_downloader->requests.size(), 2u);
    EXPECT_EQ(m_downloader->requests[1].url, "http://127.0.0.1:9/texts/ja");
    m_downloader->Answer(1, Ok(R"({"play":"遊ぶ"})"));
    EXPECT_EQ(LocalizationManager::GetValue("play"), "遊ぶ");
}

TEST_F(LocalizationManagerTest, UnreadableCacheIsMovedAsideAndBuiltInTextsUsed) {
    m_selected = ApplicationLanguage::French;
    // It lacks the prefix, so decrypt returns nothing and the file counts as unreadable.
    WriteCache("fr", "not encrypted at all");
    LogCapture log;
    // Offline, the download fails at once and the cache is read within the first frame.
    StartManager(false);
    EXPECT_EQ(LocalizationManager::GetValue("play"), "Jouer");
    EXPECT_FALSE(Files::Exists(m_folder / "Languages" / "fr.lang"));
    // Renamed and not deleted: the content survives, and the next start no longer meets it under
    // the cache name.
    EXPECT_TRUE(Files::Exists(m_folder / "Languages" / "fr.lang.unreadable"));
    EXPECT_TRUE(log.Contains("cannot be read", LogLevel::Warning));
}

TEST_F(LocalizationManagerTest, DownloadedMarkupKeepsOnlyTheGameStyles) {
    StartManager();
    // Covers a known style, a colour tag, a line break, an unknown style and a bold tag in one
    // text.
    m_downloader->Answer(
        0, Ok(R"({"play":"<style=gold_text>Go</style><color=#f00>red</color><br><style=x>a<b>"})"));
    // The zero-width space goes in right after the opening bracket, so the tag is shown as text
    // and not obeyed. The gold_text style with its closing tag and the bold tag pass unchanged.
    const std::string zws = "\xE2\x80\x8B";
    EXPECT_EQ(LocalizationManager::GetValue("play"), "<style=gold_text>Go</style><" + zws +
                                                         "color=#f00>red<" + zws + "/color><" + zws + "br><" +
                                                         zws + "style=x>a<b>");
}

TEST_F(LocalizationManagerTest, GetValueMatrix) {
    // Differs from every language selected below, so a lookup in the device's table cannot be
    // confused with one in the selected table.
    m_deviceCode = "ja";
    StartManager(false);
    struct Case {
        ApplicationLanguage selected;
        const char* key;
        bool systemOnly;
        bool correctArabic;
        const char* text;
    };
    // The Hindi rule turns the first letter into a marker so that the conversion shows.
    CharacterAttributesHindi rule;
    rule.CharacterCombinations = {"ख"};
    // 0058 is the letter X, so the Hindi word for play comes out with X as its first letter and
    // the rest unchanged.
    rule.CharacterHexValue = "0058";
    m_manager->HindiReplacer().SetAttributes({rule});
    // The rules text ends with a break, so it splits into three lines, the last one empty. The
    // fake shaper marks that empty line too, hence the third mark at the end.
    const Case cases[] = {
        {ApplicationLanguage::French, "missing", false, true, ""},
        {ApplicationLanguage::French, "play", false, true, "Jouer"},
        {ApplicationLanguage::French, "quit", false, true, "Quit"},  // English for an untranslated key
        {ApplicationLanguage::French, "play", true, true, "プレイ"}, // the device's table
        {ApplicationLanguage::Hindi, "play", false, true, "Xेलें"},
        {ApplicationLanguage::Hindi, "missing", false, true, ""},
        {ApplicationLanguage::Arabic, "play", false, true, "[rtl]العب"},
        {ApplicationLanguage::Arabic, "play", false, false, "العب"},
        {ApplicationLanguage::Arabic, "missing", false, true, ""},
        // The English text behind a missing Arabic one keeps its left-to-right order.
        {ApplicationLanguage::Arabic, "quit", false, true, "Quit"},
        {ApplicationLanguage::Arabic, "play", true, true, "プレイ"}, // device language decides the shaping
        // Line by line, so that the lines keep their order.
        {ApplicationLanguage::Arabic, "rules", false, true, "[rtl]أ<br>[rtl]ب<br>[rtl]"},
        {ApplicationLanguage::Arabic, "rules", false, false, "أ<br>ب<br>"},
    };
    for (const auto& c : cases) {
        // Selection and table are changed together, so the manager's callback and its loaded texts
        // name the same language.
        m_selected = c.selected;
        LocalizationManager::ChangeLanguageLocal(c.selected);
        EXPECT_EQ(LocalizationManager::GetValue(c.key, c.systemOnly, c.correctArabic), c.text)
            << LanguageName(c.selected) << " " << c.key;
    }
    // Relies on the last row having left Arabic selected.
    EXPECT_TRUE(LocalizationManager::IsArabicLanguage());
    // The code is completed to the key language_name_ar, and the name found there is shaped like
    // any other Arabic text.
    EXPECT_EQ(LocalizationManager::GetLanguageName("ar"), "[rtl]العربية");
}

TEST_F(LocalizationManagerTest, NoManagerNoTablesAndUnknownDeviceLanguage) {
    {
        // This block has to come before Make, while no instance is registered. The calls must
        // return empty results or do nothing, and warn.
        LogCapture none;
        EXPECT_EQ(LocalizationManager::GetValue("play"), "");
        EXPECT_EQ(LocalizationManager::GetLanguageName("fr"), "");
        EXPECT_FALSE(LocalizationManager::IsArabicLanguage());
        LocalizationManager::ChangeLanguage(ApplicationLanguage::French);
        EXPECT_EQ(none.Count("No instance of LocalizationManager", LogLevel::Warning), 4); // one per call
    }
    m_deviceCode = "ca";
    LogCapture log;
    // Make and not StartManager: the instance exists, but its tables are still empty.
    auto& manager = Make(false);
    EXPECT_EQ(LocalizationManager::GetValue("play"), ""); // before the end of the first frame
    // A device language that is not in the table falls back to English, and the code follows it.
    EXPECT_EQ(manager.GetDeviceApplicationLanguage(), ApplicationLanguage::English);
    EXPECT_EQ(manager.GetDeviceLanguageCode(), "en");
    EXPECT_TRUE(log.Contains("[LocalizationManager] Language with code not found: ca", LogLevel::Warning));
}

// Without a manager the desktop's code goes through the same table mapping as the first-start default.
TEST(LocalizationManagerWithoutInstance, DeviceLanguageMapsTheDesktopCodeToTheTable) {
    HeadlessHarness harness;
    const struct {
        const char* code;
        ApplicationLanguage expected;
    } cases[] = {{"id", ApplicationLanguage::Indonesian},
                 {"nb", ApplicationLanguage::Norwegian},
                 {"de", ApplicationLanguage::German}};
    for (const auto& row : cases) {
        // The code id reaches Indonesian by way of the table's in, and nb is taken as Norwegian.
        Torvane::Platform::AppInfo::SetLanguageOverride(row.code);
        LogCapture quiet;
        EXPECT_EQ(LocalizationManager::GetDeviceApplicationLanguage(), row.expected) << row.code;
    }
}

TEST_F(LocalizationManagerTest, ASecondManagerIsRemovedAndDoesNoStartUp) {
    StartManager();
    // Empty services are enough, because this manager is removed before it would use them.
    auto& second = m_harness.ActiveScene()
                       .CreateObject("localization 2")
                       .AddComponent<LocalizationManager>(LocalizationManager::Services{});
    // The request is made while the component is being added, so no frame passes with two active
    // managers.
    EXPECT_TRUE(second.IsDestroyRequested());
    // Gives the removal, and any start-up that wrongly took place, time to show before the state
    // is checked.
    m_harness.Step(2);
    EXPECT_EQ(LocalizationManager::Instance(), m_manager);
    EXPECT_EQ(m_downloader->requests.size(), 1u);
    EXPECT_EQ(LocalizationManager::GetValue("play"), "Play");
}

TEST_F(LocalizationManagerTest, ReplyAfterTheManagerIsGoneDoesNothing) {
    StartManager();
    DestroyManager();
    // The downloader still holds the callback after its manager is destroyed, so the callback must
    // notice that and write nothing.
    m_downloader->Answer(0, Ok(R"({"play":"late"})"));
    // Empty because no manager is registered any more, not because the key is missing.
    EXPECT_EQ(LocalizationManager::GetValue("play"), "");
    EXPECT_FALSE(Files::Exists(m_folder / "Languages" / "en.lang"));
}

// What a download brings, and what the selected table then shows, online and in a later offline start.
TEST_F(LocalizationManagerTest, DownloadsWithoutTextsAreRefusedAndMissingTextsShowTheBuiltInOnes) {
    struct Case {
        const char* body;
        bool accepted;
        const char* play;
        const char* quit;
    };
    // A download needs at least one non-empty text under a key the game knows. An unknown key
    // alone is refused, but does no harm beside known ones. An empty text counts as missing: with
    // an empty play and quit set to Quit!, the reply is accepted and play still shows Play.
    const Case cases[] = {
        {R"({})", false, "Play", "Quit"},
        {R"({"play":"","quit":""})", false, "Play", "Quit"},
        {R"({"unknown":"x"})", false, "Play", "Quit"},
        {R"({"play":"Play!"})", true, "Play!", "Quit"},
        {R"({"play":"","quit":"Quit!"})", true, "Play", "Quit!"},
        {R"({"play":"Play!","quit":"Quit!","new_key":"New"})", true, "Play!", "Quit!"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.body);
        // Without this, the cache of an accepted row would supply texts to the refused rows after
        // it.
        std::filesystem::remove_all(m_folder / "Languages");
        // Index 0 then means this row's request again.
        m_downloader->requests.clear();
        // A new manager asks the server at once, although the clock has not moved on thirty
        // minutes since the row before.
        StartManager();
        LogCapture log;
        m_downloader->Answer(0, Ok(row.body));
        EXPECT_EQ(LocalizationManager::GetValue("play"), row.play);
        EXPECT_EQ(LocalizationManager::GetValue("quit"), row.quit);
        // None of the bodies contains greeting, so it shows that a download is laid over the
        // built-in table and does not replace it.
        EXPECT_EQ(LocalizationManager::GetValue("greeting"), "Hello");
        EXPECT_EQ(Files::Exists(m_folder / "Languages" / "en.lang"), row.accepted);
        EXPECT_EQ(log.Contains("Language Download failed", LogLevel::Warning), !row.accepted);
        DestroyManager();

        // Offline later: the cached download (or, when refused, the built-in texts) is what shows.
        StartManager(false);
        // No request can succeed here, so a downloaded text that still shows must have come from
        // the cache file.
        EXPECT_EQ(LocalizationManager::GetValue("play"), row.play);
        EXPECT_EQ(LocalizationManager::GetValue("quit"), row.quit);
        DestroyManager();
    }
}

// A cache written before downloads were checked: an empty table there falls back to the built-in texts.
TEST_F(LocalizationManagerTest, CachedEmptyTableShowsTheBuiltInTexts) {
    m_selected = ApplicationLanguage::French;
    // The empty table decrypts and parses without error, so the fallback has to work key by key
    // and not just on a failed read.
    WriteCache("fr", "ENC:{}");
    StartManager(false);
    EXPECT_EQ(LocalizationManager::GetValue("play"), "Jouer");
    EXPECT_EQ(LocalizationManager::GetValue("quit"), "Quit"); // French has none: English behind it
}

// What a translated text with the wrong placeholders or markup shows: the English text of its key. The check
// holds for the built-in texts, the cache and downloads alike.
TEST_F(LocalizationManagerTest, TranslationsWithOtherPlaceholdersOrMarkupShowTheEnglishText) {
    // The English table is the measure: a translation must carry the same placeholders and markup
    // as the English text of its key.
    m_builtIn[ApplicationLanguage::English] =
        R"({"play":"Play","score":"Score {value}","goal":"Win {style_open}{value}{style_close}","two":"a<br>b"})";
    m_builtIn[ApplicationLanguage::French] =
        R"({"play":"Jouer","score":"Points","goal":"Gagne {style_open}{value}{style_close}","two":"a b"})";
    m_selected = ApplicationLanguage::French;
    struct Case {
        // Null stands for an offline start without any download.
        const char* download;
        const char* play;
        const char* score;
        const char* goal;
    };
    // The check works per key, so one bad text does not spoil its neighbours. In the third row the
    // colour tag costs play its new text, while score takes Points {value} from the same reply. A
    // refused text falls back to the built-in French one if that passes, and to English if not, as
    // score does in the second row.
    const Case cases[] = {
        // Built in: the score lost its value and the break is gone, so both show in English.
        {nullptr, "Jouer", "Score {value}", "Gagne {style_open}{value}{style_close}"},
        // A download with a value too many, a value missing or a foreign tag keeps the good built-in text.
        {R"({"play":"Jouer {value}","goal":"Gagne {value}"})", "Jouer", "Score {value}",
         "Gagne {style_open}{value}{style_close}"},
        {R"({"play":"<color=#f00>Jouer</color>","score":"Points {value}"})", "Jouer", "Points {value}",
         "Gagne {style_open}{value}{style_close}"},
        {R"({"goal":"Gagne {style_open}{value}"})", "Jouer", "Score {value}",
         "Gagne {style_open}{value}{style_close}"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.download ? row.download : "built in");
        std::filesystem::remove_all(m_folder / "Languages");
        // Drops the requests of earlier rows, so that index 0 is the one this start makes.
        m_downloader->requests.clear();
        StartManager(row.download != nullptr);
        if (row.download) m_downloader->Answer(0, Ok(row.download));
        EXPECT_EQ(LocalizationManager::GetValue("play"), row.play);
        EXPECT_EQ(LocalizationManager::GetValue("score"), row.score);
        EXPECT_EQ(LocalizationManager::GetValue("goal"), row.goal);
        // The French text lacks the line break in the built-in table and no download brings
        // another, so English shows in each row.
        EXPECT_EQ(LocalizationManager::GetValue("two"), "a<br>b");
        DestroyManager();
    }
}

TEST_F(LocalizationManagerTest, FormattedValuesPutValuesAndTheGoldSpanInBeforeArabicShaping) {
    // The gold span can be written in two ways, with the style placeholders or with @@ and $$
    // around the text. The key alone is left out of the Arabic table to reach the English
    // fallback.
    m_builtIn[ApplicationLanguage::English] =
        R"({"goal":"Win {style_open}{value} games{style_close} now","marked":"Win @@{value}$$","alone":"Hi {value}"})";
    m_builtIn[ApplicationLanguage::Arabic] =
        R"({"goal":"فز بـ {style_open}{value} مباريات{style_close} الآن","marked":"فز @@{value}$$"})";
    // The real shaper is needed here: it reorders the text, which is what could swap or tear the
    // tags.
    m_shaper = [](std::string_view text) {
        return Torvane::Platform::RightToLeftShaper::ShapeRichText(text);
    };
    StartManager(false);
    const std::vector<std::pair<std::string_view, std::string>> three = {{"{value}", "3"}};
    EXPECT_EQ(LocalizationManager::GetFormattedValue("goal", three),
              "Win <style=\"gold_text\">3 games</style> now");
    EXPECT_EQ(LocalizationManager::GetFormattedValue("marked", three), "Win <style=\"gold_text\">3</style>");
    // A missing key stays empty; there is no text to put the value into.
    EXPECT_EQ(LocalizationManager::GetFormattedValue("missing", three), "");

    m_selected = ApplicationLanguage::Arabic;
    // Replaces the English table loaded at start-up; setting m_selected alone would not load the
    // Arabic one.
    LocalizationManager::ChangeLanguageLocal(ApplicationLanguage::Arabic);
    for (const char* key : {"goal", "marked"}) {
        SCOPED_TRACE(key);
        // Positions are checked and not the full string, because shaping changes the order and the
        // forms of the letters.
        const auto text = LocalizationManager::GetFormattedValue(key, three);
        // One span, opened before it is closed, around the value, with no marker left over.
        const auto open = text.find("<style=\"gold_text\">");
        const auto close = text.find("</style>");
        ASSERT_NE(open, std::string::npos) << text;
        ASSERT_NE(close, std::string::npos) << text;
        EXPECT_LT(open, close) << text;
        // The part searched starts at the opening tag, whose own characters contain no 3, so a
        // match must be the inserted value.
        EXPECT_NE(text.substr(open, close - open).find('3'), std::string::npos) << text;
        EXPECT_EQ(text.find("@@"), std::string::npos) << text;
        EXPECT_EQ(text.find("$$"), std::string::npos) << text;
        EXPECT_EQ(text.find("{style"), std::string::npos) << text;
    }
    // English behind a missing Arabic text: values in, left to right as written.
    EXPECT_EQ(LocalizationManager::GetFormattedValue("alone", three), "Hi 3");
}

TEST_F(LocalizationManagerTest, ArabicStyleSpanAcrossALineBreakStylesBothLines) {
    m_builtIn[ApplicationLanguage::Arabic] = R"({"play":"<style=gold_text>أب<br>جد</style> هـ"})";
    // The English text needs the same style and break as the Arabic one; otherwise the markup
    // check would show English and the Arabic shaping would not be tested.
    m_builtIn[ApplicationLanguage::English] = R"({"play":"<style=gold_text>ab<br>cd</style> e"})";
    m_shaper = [](std::string_view text) {
        return Torvane::Platform::RightToLeftShaper::ShapeRichText(text);
    };
    m_selected = ApplicationLanguage::Arabic;
    StartManager(false);
    const auto text = LocalizationManager::GetValue("play");
    const auto lineBreak = text.find("<br>");
    ASSERT_NE(lineBreak, std::string::npos) << text;
    // The text is cut at the break, whose tag is four characters long. Lines are shaped one by
    // one, so the span has to be closed at the end of the first line and opened again on the
    // second; a line with just one of the two tags would fail here.
    for (const auto& line : {text.substr(0, lineBreak), text.substr(lineBreak + 4)}) {
        SCOPED_TRACE(line);
        const auto open = line.find("<style=");
        const auto close = line.find("</style>");
        ASSERT_NE(open, std::string::npos);
        ASSERT_NE(close, std::string::npos);
        // Reordering must not put the closing tag ahead of the opening one within a line.
        EXPECT_LT(open, close);
    }
}
