#pragma once

#include "game/core/SceneSingleton.h"
#include "game/localization/ApplicationLanguage.h"
#include "game/localization/CharReplacerHindi.h"
#include "game/localization/TextTable.h"
#include "platform/core/Clock.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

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
// language, English per key behind both, Hindi conversion and Arabic shaping. A scene manager: it registers
// when it wakes; when it starts it applies the built-in texts of the selected language at the end of that
// frame and then downloads them. The static entry points go through the live manager and answer an empty
// text (with the lookup's warning) when there is none. The two tables the labels read (selected and
// device language) belong to the runtime.
//
// Threads: main thread only; downloads answer on the main thread.
class LocalizationManager final : public Utility::SceneSingleton<LocalizationManager> {
public:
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
        // Right-to-left shaping of Arabic; identity when unset.
        std::function<std::string(std::string_view)> shapeArabic;
        // Crash-report breadcrumbs; none when unset.
        std::function<void(std::string_view)> breadcrumb;
    };

    explicit LocalizationManager(Services services);

    static std::string GetValue(std::string_view key, bool systemLanguageOnly = false,
                                bool correctArabic = true);
    // The text of a key with its values put in ({"{value}", "3"}), its styled span ("{style_open}" to
    // "{style_close}", or the markers OPEN_STYLE_ID to CLOSE_STYLE_ID) turned into the game's gold style, and
    // only then, for Arabic, shaped right to left, so that the values and the span land where they belong in
    // the reordered line. Empty like GetValue when there is no text.
    static std::string GetFormattedValue(std::string_view key,
                                         const std::vector<std::pair<std::string_view, std::string>>& values,
                                         bool systemLanguageOnly = false);
    static void ChangeLanguage(ApplicationLanguage language);
    static void ChangeLanguageLocal(ApplicationLanguage language);
    static std::string GetLanguageName(std::string_view code);
    static ApplicationLanguage GetAppLanguage(std::string_view code);
    static bool IsArabicLanguage();

    static ApplicationLanguage GetDeviceApplicationLanguage();
    static std::string_view GetDeviceLanguageCode() { return LanguageCode(GetDeviceApplicationLanguage()); }

    // Raised on every change of the selected table; listeners keep the EventSubscription.
    Platform::Event<ApplicationLanguage> ev_OnLanguageUpdated;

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

protected:
    void Awake() override;
    void Start() override;

private:
    // The start-up steps, run at the end of the frame in which the manager started.
    Platform::Routine I_StartUp();
    void StartUp();
    ApplicationLanguage DeviceLanguage() const;
    void OnDownloadFinished(ApplicationLanguage language, const LanguageDownloadReply& reply);
    void OnDownloadFailed(ApplicationLanguage language, const std::string& message);
    // A text and whether it is the table's own (true) or the English one shown for a missing key (false).
    struct LookedUp {
        std::string text;
        bool own = false;
    };
    LookedUp Lookup(const TextTable& table, std::string_view key);
    // The text of a key from the live manager, edited in its logical order, then converted for its language.
    static std::string Resolve(std::string_view key, bool systemLanguageOnly, bool correctArabic,
                               const std::function<void(std::string&)>& edit);
    // The table without the texts whose placeholders or tags differ from English (those show in English).
    TextTable Checked(TextTable table, ApplicationLanguage language);
    const TextTable& EnglishTable();
    std::string Convert(std::string text, ApplicationLanguage language, bool correctArabic) const;
    std::string ShapeArabic(std::string_view text) const;
    ApplicationLanguage SelectedLanguage() const;
    // The runtime's clock, so that the 30-minute rule follows the manual clock in tests.
    Platform::UtcTime Now() const;
    void Breadcrumb(std::string_view text) const;

    Services m_services;
    CharReplacerHindi m_hindiReplacer;
    ApplicationLanguage m_lastDownloadedLanguage = ApplicationLanguage::English;
    std::optional<Platform::UtcTime> m_lastTimeDownloadedLanguage;
    bool m_updatingLanguage = false;
    std::optional<TextTable> m_english;
    // Replies that come after the manager is gone find this expired and do nothing.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace Torvane::Localization
