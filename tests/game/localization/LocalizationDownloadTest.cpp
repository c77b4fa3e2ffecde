/*
 * Runs the language download from end to end with the real HTTP client and encryption against a
 * server on the local machine. A test scripts a reply, creates the manager, pumps the client until
 * the download is over, and then looks at the texts shown and the cache file. Folder and server
 * outlive a simulated restart while the runtime is replaced, so a second start sees what the first
 * one cached.
 */
#include "game/app/LocalizationServices.h"
#include "game/data/security/EncryptionUtility.h"
#include "game/localization/HttpLanguageDownloader.h"

#include "fixtures/LoopbackServer.h"
#include "fixtures/TempFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Torvane::Localization;
using Torvane::App::GameLocalizationServices;
using Torvane::Data::Security::EncryptionUtility;
using Torvane::Platform::Files;
using namespace std::chrono_literals;

namespace {

// The harness is declared after the client, folder and server, so it is destroyed before them and
// the manager's runtime ends while they still exist.
class LocalizationDownloadTest : public ::testing::Test {
protected:
    void SetUp() override { NewRun(); }

    // A fresh runtime: what the next application start sees (tables and seal start empty).
    void NewRun() {
        // The old runtime is destroyed before the new one is built, so that two never exist at
        // once.
        m_harness.reset();
        m_harness = std::make_unique<Torvane::Platform::HeadlessHarness>();
        // The same phrase and device name are set on each run; with others, the cache written by
        // an earlier run could not be decrypted.
        EncryptionUtility::Configure("localisation test phrase", "device-1");
    }

    LocalizationManager& Make(ApplicationLanguage selected) {
        auto services = GameLocalizationServices(m_server.Url("/texts/"), m_client);
        services.dataFolder = m_folder.Path();
        // The language is captured by value because the callback outlives this call.
        services.selectedLanguage = [selected] { return selected; };
        services.deviceLanguageCode = "en";
        m_object = &m_harness->ActiveScene().CreateObject("localization");
        m_manager = &m_object->AddComponent<LocalizationManager>(std::move(services));
        // The start-up runs at the end of the first frame.
        m_harness->Step();
        return *m_manager;
    }

    void DestroyManager() {
        m_object->Destroy();
        // The destroy request is followed by a frame, which carries it out.
        m_harness->Step();
        m_manager = nullptr;
    }

    // Network time is real: pump as the frame loop would until the download is over.
    bool PumpUntilDone() {
        // At most 5000 rounds with a pause of at least 1 ms, so a stuck download fails the test
        // after some five seconds or more and does not hang it.
        for (int i = 0; i < 5000; ++i) {
            m_client->Pump();
            if (!m_manager->UpdatingLanguage()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // The file is named after the table code, so Indonesian lies in in.lang although it is
    // requested as id.
    std::filesystem::path CachePath(const char* code) {
        return m_folder.Path() / "Languages" / (std::string(code) + ".lang");
    }

    Torvane::Testing::LoopbackServer m_server;
    Torvane::Testing::TempFolder m_folder;
    std::shared_ptr<Torvane::Platform::HttpClient> m_client =
        std::make_shared<Torvane::Platform::HttpClient>();
    std::unique_ptr<Torvane::Platform::HeadlessHarness> m_harness;
    Torvane::Platform::GameObject* m_object = nullptr;
    LocalizationManager* m_manager = nullptr;
};

} // namespace

TEST_F(LocalizationDownloadTest, IndonesianAsksForIdAndCachesAnEncryptedInLang) {
    // A reply must carry some of the game's own texts (the language names at least) to be taken.
    const std::string body = R"({"language_name_in":"Bahasa Indonesia","play":"Mainkan","quit":"Keluar"})";
    m_server.Script("/texts/id", Torvane::Testing::ScriptedReply::Answer(200, body));
    Make(ApplicationLanguage::Indonesian);
    ASSERT_TRUE(PumpUntilDone());

    ASSERT_EQ(m_server.RequestCount(), 1u);
    EXPECT_EQ(m_server.Requests()[0].path, "/texts/id");
    EXPECT_EQ(LocalizationManager::GetValue("play"), "Mainkan");
    auto stored = Files::ReadText(CachePath("in"));
    ASSERT_TRUE(stored);
    // The translated word must not be readable in the file; decrypting it must give back the
    // server's body byte for byte.
    EXPECT_EQ(stored.Value().find("Mainkan"), std::string::npos);
    auto plain = EncryptionUtility::DecryptString(stored.Value());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain.Value(), body);
}

TEST_F(LocalizationDownloadTest, AnHtmlPageWithStatus200LeavesTheCacheAndTextsAlone) {
    m_server.Script("/texts/fr", Torvane::Testing::ScriptedReply::Answer(
                                     200, R"({"language_name_fr":"Français","play":"Jouer serveur"})"));
    Make(ApplicationLanguage::French);
    ASSERT_TRUE(PumpUntilDone());
    // Kept as stored, still encrypted, so that the later comparison notices any rewrite of the
    // file, even one with the same texts.
    const auto cached = Files::ReadText(CachePath("fr")).ValueOr("");
    ASSERT_FALSE(cached.empty());

    DestroyManager();
    // With the tables emptied, the server's text can reach the second start just through the cache
    // file.
    NewRun();
    m_server.Script("/texts/fr",
                    Torvane::Testing::ScriptedReply::Answer(200, "<html>Log in</html>", "text/html"));
    Make(ApplicationLanguage::French);
    ASSERT_TRUE(PumpUntilDone());
    EXPECT_EQ(Files::ReadText(CachePath("fr")).ValueOr(""), cached);
    EXPECT_EQ(LocalizationManager::GetValue("play"), "Jouer serveur");

    // The third start keeps the runtime and replaces the manager alone. Status 500 must fail even
    // though its body is valid JSON.
    m_server.Script("/texts/fr", Torvane::Testing::ScriptedReply::Answer(500, "{}"));
    DestroyManager();
    Make(ApplicationLanguage::French);
    ASSERT_TRUE(PumpUntilDone());
    EXPECT_EQ(LocalizationManager::GetValue("play"), "Jouer serveur");
}
