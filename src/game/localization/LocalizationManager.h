#pragma once

#include "game/localization/ApplicationLanguage.h"
#include "game/localization/CharReplacerHindi.h"
#include "game/localization/TextTable.h"
#include "platform/core/Runtime.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Localization {

// The answer to one language download.
struct LanguageDownloadReply {
    bool success = false;
    std::string body;
    std::string error;
};

// Fetches a language's texts. The platform HTTP client stands behind it in the game; the reply may come on a
// later frame, always on the main thread.
class ILanguageDownloader {
public:
    virtual ~ILanguageDownloader() = default;
    virtual void Get(const std::string& url, std::function<void(LanguageDownloadReply)> done) = 0;
};

// Resolves every visible text from a key: the player's language with its download and cache, the device's
// language, English per key behind both, Hindi conversion and Arabic shaping.
class LocalizationManager {
public:
    using Clock = std::chrono::system_clock;

    static constexpr std::string_view OPEN_STYLE_ID = "@@";
    static constexpr std::string_view CLOSE_STYLE_ID = "$$";
    static constexpr std::string_view languageNameKey = "language_name_{code}";
    static constexpr std::string_view K_downloadLanguage = "DOWNLOAD_LANGUAGE";
    static constexpr std::string_view LANGUAGES_FOLDER = "Languages";
    static constexpr std::chrono::minutes REDOWNLOAD_INTERVAL{30};

    struct Services {
        // Base address of the texts; empty (the offline default) makes every download fail at once.
        std::string serverUrl;
        std::shared_ptr<ILanguageDownloader> downloader;
        // The data folder; the cache lives in its "Languages" folder.
        std::filesystem::path dataFolder;
        // The save-file scheme: encrypt to one line of text, decrypt or answer none.
        std::function<std::string(std::string_view)> encrypt;
        std::function<std::optional<std::string>(std::string_view)> decrypt;
        // The built-in JSON text of a language, empty when the build has none.
        std::function<std::string(ApplicationLanguage)> builtInJson;
        // The language the player selected (the settings record).
        std::function<ApplicationLanguage()> selectedLanguage;
        // Two-letter ISO code of the device's interface language.
        std::string deviceLanguageCode;
        // Local wall time.
        std::function<Clock::time_point()> now;
        // Right-to-left shaping of Arabic; identity when unset.
        std::function<std::string(std::string_view)> shapeArabic;
        // Crash-report breadcrumbs; none when unset.
        std::function<void(std::string_view)> breadcrumb;
    };

    explicit LocalizationManager(Services services);
    ~LocalizationManager();
    LocalizationManager(const LocalizationManager&) = delete;
    LocalizationManager& operator=(const LocalizationManager&) = delete;

    // The live manager, or none.
    static LocalizationManager* Instance();
    // Empties both static tables; for tests and for a new start.
    static void ResetTables();

    // Applies the built-in texts of the selected language, then downloads it.
    void Start();
    // Runs Start at the end of the runtime's next frame, as the game does after its first frame.
    void StartAtEndOfFrame(Platform::Runtime& runtime);

    static std::string GetValue(std::string_view key, bool systemLanguageOnly = false,
                                bool correctArabic = true);
    static void ChangeLanguage(ApplicationLanguage language);
    static void ChangeLanguageLocal(ApplicationLanguage language);
    static std::string GetLanguageName(std::string_view code);
    static ApplicationLanguage GetAppLanguage(std::string_view code);
    static bool IsArabicLanguage();

    ApplicationLanguage GetDeviceApplicationLanguage() const;
    std::string_view GetDeviceLanguageCode() const { return LanguageCode(GetDeviceApplicationLanguage()); }

    // Every change of the selected table; returns an id for Unsubscribe.
    int SubscribeLanguageUpdated(std::function<void(ApplicationLanguage)> handler);
    void UnsubscribeLanguageUpdated(int id);

    CharReplacerHindi& HindiReplacer() { return m_hindiReplacer; }
    bool UpdatingLanguage() const { return m_updatingLanguage; }
    ApplicationLanguage LastDownloadedLanguage() const { return m_lastDownloadedLanguage; }

    std::filesystem::path GetLanguagesDirectory() const;
    std::filesystem::path GetLanguagePath(ApplicationLanguage language) const;
    std::string BuildDownloadUrl(ApplicationLanguage language) const;
    TextTable GetLanguageNode(ApplicationLanguage language, bool onlyIncluded);
    void DownloadLanguage(ApplicationLanguage language);
    void ChangeLanguageInternal(ApplicationLanguage language);
    void ChangeLanguageLocalInternal(ApplicationLanguage language, bool onlyIncluded);
    void InvokeLanguageChange(ApplicationLanguage language);

private:
    void OnDownloadFinished(ApplicationLanguage language, LanguageDownloadReply reply);
    void OnDownloadFailed(ApplicationLanguage language, const std::string& message);
    std::string Lookup(const TextTable& table, std::string_view key);
    const TextTable& EnglishTable();
    std::string Convert(std::string text, ApplicationLanguage language, bool correctArabic) const;
    ApplicationLanguage SelectedLanguage() const;
    Clock::time_point Now() const;
    void Breadcrumb(std::string_view text) const;

    Services m_services;
    CharReplacerHindi m_hindiReplacer;
    ApplicationLanguage m_lastDownloadedLanguage = ApplicationLanguage::English;
    std::optional<Clock::time_point> m_lastTimeDownloadedLanguage;
    bool m_updatingLanguage = false;
    std::optional<TextTable> m_english;
    std::vector<std::pair<int, std::function<void(ApplicationLanguage)>>> m_languageUpdated;
    int m_nextHandlerId = 1;
    // Replies that come after the manager is gone find this expired and do nothing.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
    Platform::ServiceRegistration m_startService;
};

} // namespace Torvane::Localization
