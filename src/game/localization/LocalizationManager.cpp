/*
 * Supplies the game's translated texts and switches languages. A table is built from built-in
 * JSON, optionally overlaid with a decrypted cache, and replaced when a download succeeds. The
 * static readers find the registered instance, look a key up with English as fallback, and convert
 * Hindi or Arabic for display. A change normally starts a download; its reply is checked against
 * the current selection, merged, stored, cached and announced by event. A failed download loads
 * the cached or built-in texts instead. One flag keeps downloads from overlapping.
 */
#include "game/localization/LocalizationManager.h"

#include "game/localization/RichTextFilter.h"
#include "game/localization/TextUtility.h"
#include "platform/app/AppInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/io/Files.h"

#include <fmt/format.h>

namespace Torvane::Localization {

using Platform::Files;
using Platform::Log;

namespace {

// The two tables the labels read: the selected language's and the device language's.
struct LanguageTables {
    TextTable rootUserLanguage;
    TextTable rootSystemLanguage;
};

// The tables belong to the runtime's state rather than to the manager; loading code and static
// readers both reach them through here.
LanguageTables& Tables(Platform::Runtime& runtime) {
    return runtime.State<LanguageTables>();
}

// Applied to downloaded and cached texts before they are checked and merged; built-in texts do not
// pass through it. Keys stay as they are.
TextTable Sanitized(TextTable table) {
    for (auto& [key, text] : table) text = RichTextFilter::Sanitize(text);
    return table;
}

} // namespace

LocalizationManager::LocalizationManager(Services services) : m_services(std::move(services)) {}

void LocalizationManager::Awake() {
    // Registration has to come before Start, which begins the start-up only for the registered
    // instance.
    RegisterSingleton();
}

void LocalizationManager::Start() {
    // A duplicate removed when it woke does no start-up of its own.
    if (IsRegisteredInstance()) StartRoutine(I_StartUp());
}

Platform::Routine LocalizationManager::I_StartUp() {
    co_await Platform::WaitForEndOfFrame{};
    StartUp();
}

void LocalizationManager::StartUp() {
    // The Hindi rules are loaded first, because the language event raised further down can make
    // listeners read texts at once.
    m_hindiReplacer.LoadAttributes();
    const auto selected = SelectedLanguage();
    // This alone does not hold back a download: the interval test in ChangeLanguageInternal also
    // needs a download time, which is set only after a success.
    m_lastDownloadedLanguage = selected;
    Tables(GetRuntime()).rootSystemLanguage = GetLanguageNode(DeviceLanguage(), false);
    // The labels get built-in texts at once, without reading the cache. The download that follows
    // replaces them, or on failure reloads the language with the cache allowed.
    ChangeLanguageLocalInternal(selected, true);
    DownloadLanguage(selected);
}

std::string LocalizationManager::Resolve(std::string_view key, bool systemLanguageOnly, bool correctArabic,
                                         const std::function<void(std::string&)>& edit) {
    auto* live = Instance();
    if (!live) return {};
    const auto language = systemLanguageOnly ? live->DeviceLanguage() : live->SelectedLanguage();
    const LanguageTables& tables = Tables(live->GetRuntime());
    auto found = live->Lookup(systemLanguageOnly ? tables.rootSystemLanguage : tables.rootUserLanguage, key);
    if (found.text.empty()) return {};
    // The edit works on logical text, before Hindi or Arabic conversion, so that placeholders are
    // still spelled as the caller knows them.
    if (edit) edit(found.text);
    // An English text shown for a missing one keeps its own left-to-right order, even in an Arabic layout.
    if (!found.own) return std::move(found.text);
    return live->Convert(std::move(found.text), language, correctArabic);
}

std::string LocalizationManager::GetValue(std::string_view key, bool systemLanguageOnly, bool correctArabic) {
    return Resolve(key, systemLanguageOnly, correctArabic, {});
}

std::string
LocalizationManager::GetFormattedValue(std::string_view key,
                                       const std::vector<std::pair<std::string_view, std::string>>& values,
                                       bool systemLanguageOnly) {
    // The span becomes real tags on the logical text: the shaper reads them before it reorders, so they
    // wrap the same words afterwards. Markers swapped after shaping would come out reversed.
    return Resolve(key, systemLanguageOnly, true, [&values](std::string& text) {
        static constexpr std::string_view OPEN_TAG = "<style=\"gold_text\">";
        static constexpr std::string_view CLOSE_TAG = "</style>";
        for (std::string_view open : {std::string_view("{style_open}"), OPEN_STYLE_ID})
            ReplaceAll(text, open, OPEN_TAG);
        for (std::string_view close : {std::string_view("{style_close}"), std::string_view("{style_Close}"),
                                       std::string_view("{style_ Close}"), CLOSE_STYLE_ID})
            ReplaceAll(text, close, CLOSE_TAG);
        // Values go in last and in list order: a style marker inside a value stays literal, while
        // a later placeholder inside it is replaced in its turn.
        for (const auto& [placeholder, value] : values) ReplaceAll(text, placeholder, value);
    });
}

void LocalizationManager::ChangeLanguage(ApplicationLanguage language) {
    if (auto* live = Instance()) live->ChangeLanguageInternal(language);
}

void LocalizationManager::ChangeLanguageLocal(ApplicationLanguage language) {
    if (auto* live = Instance()) live->ChangeLanguageLocalInternal(language, false);
}

std::string LocalizationManager::GetLanguageName(std::string_view code) {
    auto* live = Instance();
    if (!live) return {};
    std::string key(languageNameKey);
    ReplaceAll(key, "{code}", code);
    // The name is read from the selected language's table, with English as fallback, whatever
    // language the code stands for.
    auto text = live->Lookup(Tables(live->GetRuntime()).rootUserLanguage, key).text;
    if (text.empty()) return {};
    const auto named = FindLanguage(code);
    // Hindi is converted only when it is both named and selected, but an Arabic name is shaped
    // under any selected language. An unknown code matches neither, so its text is returned as
    // found.
    if (named == ApplicationLanguage::Hindi && live->SelectedLanguage() == ApplicationLanguage::Hindi) {
        text = live->m_hindiReplacer.ConvertStringToHindi(text);
    }
    if (named == ApplicationLanguage::Arabic) text = live->ShapeArabic(text);
    return text;
}

ApplicationLanguage LocalizationManager::GetAppLanguage(std::string_view code) {
    if (auto language = FindLanguage(code)) return *language;
    Log::Warning(fmt::format("[LocalizationManager] Language with code not found: {}", code));
    return ApplicationLanguage::English;
}

bool LocalizationManager::IsArabicLanguage() {
    auto* live = Instance();
    return live && live->SelectedLanguage() == ApplicationLanguage::Arabic;
}

ApplicationLanguage LocalizationManager::GetDeviceApplicationLanguage() {
    // The device's language needs no manager: without one the platform's own code decides.
    if (HasInstance()) return Instance()->DeviceLanguage();
    return GetAppLanguage(TableCodeOfSystemCode(Platform::AppInfo::SystemLanguage()));
}

ApplicationLanguage LocalizationManager::DeviceLanguage() const {
    // The code must already have the table's spelling: "in" finds Indonesian, while "id" would log
    // a warning and give English, since no alias step runs here.
    return GetAppLanguage(m_services.deviceLanguageCode);
}

void LocalizationManager::InvokeLanguageChange(ApplicationLanguage language) {
    ev_OnLanguageUpdated.Raise(language);
}

std::filesystem::path LocalizationManager::GetLanguagesDirectory() const {
    return m_services.dataFolder / LANGUAGES_FOLDER;
}

std::filesystem::path LocalizationManager::GetLanguagePath(ApplicationLanguage language) const {
    return GetLanguagesDirectory() / (std::string(LanguageCode(language)) + ".lang");
}

std::string LocalizationManager::BuildDownloadUrl(ApplicationLanguage language) const {
    // The text server knows Indonesian by its current ISO code.
    const std::string_view code = language == ApplicationLanguage::Indonesian ? "id" : LanguageCode(language);
    // The code is appended without a separator, so serverUrl has to end with whatever must stand
    // before it.
    return m_services.serverUrl + std::string(code);
}

// With onlyIncluded false the cache is tried first, and the call asks itself once, with true, for
// the built-in texts underneath. When neither source is usable the result is an empty table, for
// which Lookup gives no text at all.
TextTable LocalizationManager::GetLanguageNode(ApplicationLanguage language, bool onlyIncluded) {
    const auto cachePath = GetLanguagePath(language);
    if (!onlyIncluded && Files::Exists(cachePath)) {
        auto stored = Files::ReadText(cachePath);
        std::optional<std::string> json;
        // A failed read, a missing decrypt service, a failed decryption, malformed JSON and a
        // merge without result all fall through to the move below, which takes the file out of the
        // way of the next load.
        if (stored && m_services.decrypt) json = m_services.decrypt(stored.Value());
        if (json) {
            // The cache holds the download as it came: it is completed with the built-in texts each time.
            auto table = ParseTextTable(*json);
            if (table) {
                // The order matters: texts are sanitized first, then compared with English, and
                // only what remains may override a built-in text.
                auto merged = MergeDownloadedTable(GetLanguageNode(language, true), EnglishTable(),
                                                   Checked(Sanitized(std::move(table).Value()), language));
                if (merged) return std::move(*merged);
            }
        }
        auto aside = Files::MoveAside(cachePath);
        Log::Warning(
            fmt::format("[LocalizationManager] Language cache {} cannot be read{}; using the built-in texts",
                        cachePath.string(), aside ? ", moved aside to " + aside.Value().string() : ""));
    }
    const auto builtIn = m_services.builtInJson ? m_services.builtInJson(language) : std::string();
    if (builtIn.empty()) {
        Log::Warning(fmt::format("[LocalizationManager] No built-in texts for '{}'", LanguageName(language)));
        return {};
    }
    auto table = ParseTextTable(builtIn);
    if (!table) {
        Log::Warning(fmt::format("[LocalizationManager] Built-in texts of '{}' are malformed: {}",
                                 LanguageName(language), table.Message()));
        return {};
    }
    return Checked(std::move(table).Value(), language);
}

TextTable LocalizationManager::Checked(TextTable table, ApplicationLanguage language) {
    // English is the yardstick for placeholders and tags, so it is not compared with itself.
    if (language == ApplicationLanguage::English) return table;
    const auto dropped = DropMismatchedTexts(table, EnglishTable());
    if (!dropped.empty()) {
        Log::Warning(
            fmt::format("[LocalizationManager] {} texts of '{}' show in English: their placeholders or "
                        "tags differ from the English ones (first: {})",
                        dropped.size(), LanguageName(language), dropped.front()));
    }
    return table;
}

void LocalizationManager::DownloadLanguage(ApplicationLanguage language) {
    // A request during a download is dropped here; OnDownloadFinished later compares languages and
    // fetches the one then selected.
    if (m_updatingLanguage) return;
    const auto url = BuildDownloadUrl(language);
    Log::Info(
        fmt::format("[LocalizationManager] Downloading language: {}... \n {}", LanguageName(language), url));
    // Set before either path below, because both can reach OnDownloadFinished before this method
    // returns. Set afterwards, the flag would stay true and block later downloads.
    m_updatingLanguage = true;
    if (m_services.serverUrl.empty() || !m_services.downloader) {
        OnDownloadFinished(language, {false, {}, "no download address is configured"});
        return;
    }
    std::weak_ptr<int> alive = m_lifetime;
    m_services.downloader->Get(url, [this, alive, language](const LanguageDownloadReply& reply) {
        // The reply may arrive after the manager is gone, so the weak pointer is tested before any
        // member is used.
        if (alive.expired()) return;
        OnDownloadFinished(language, reply);
    });
}

void LocalizationManager::OnDownloadFinished(ApplicationLanguage language,
                                             const LanguageDownloadReply& reply) {
    // Cleared first, since the DownloadLanguage call for a changed selection would otherwise
    // return at once.
    m_updatingLanguage = false;
    const auto selected = SelectedLanguage();
    // Tested before success, so a failure of an abandoned language is dropped too. If German was
    // requested and French is selected by now, French is downloaded next. A caller of
    // ChangeLanguage must therefore have the new selection stored by the time the reply arrives.
    if (language != selected) {
        // The player left this language while it downloaded: its texts must not replace the new choice.
        Log::Info(fmt::format("[LocalizationManager] Dropped the texts of '{}': '{}' is selected now",
                              LanguageName(language), LanguageName(selected)));
        DownloadLanguage(selected);
        return;
    }
    if (!reply.success) {
        OnDownloadFailed(language, reply.error);
        return;
    }
    auto parsed = ParseTextTable(reply.body);
    if (!parsed) {
        OnDownloadFailed(language, "the reply is not a text table (" + parsed.Message() + ")");
        return;
    }
    // A text the download lacks or leaves empty shows the built-in one; a reply with none of the game's
    // texts (an empty object) replaces nothing, not even the cache.
    auto merged = MergeDownloadedTable(GetLanguageNode(language, true), EnglishTable(),
                                       Checked(Sanitized(std::move(parsed).Value()), language));
    if (!merged) {
        OnDownloadFailed(language, "the reply holds none of the game's texts");
        return;
    }
    Log::Info(fmt::format("[LocalizationManager] Language '{}' Download finished", LanguageName(language)));
    // The texts take effect before the cache is written, so a cache failure below costs only the
    // stored copy, not the current session.
    Tables(GetRuntime()).rootUserLanguage = std::move(*merged);

    auto folder = Files::MakeFolder(GetLanguagesDirectory());
    // An empty string stands for a failed or unavailable encryption. Without an encrypt service
    // nothing is written and no warning is logged.
    const std::string sealed = folder && m_services.encrypt ? m_services.encrypt(reply.body) : std::string();
    if (!sealed.empty()) {
        // The write replaces the old cache in one step, so a failed write keeps the last good texts.
        auto written = Files::WriteText(GetLanguagePath(language), sealed);
        if (!written) Log::Warning("[LocalizationManager] Language cache not written: " + written.Message());
    } else if (folder && m_services.encrypt) {
        Log::Warning("[LocalizationManager] Language cache not written: the texts could not be sealed");
    } else if (!folder) {
        Log::Warning("[LocalizationManager] Language cache folder not made: " + folder.Message());
    }
    m_lastTimeDownloadedLanguage = Now();
    m_lastDownloadedLanguage = language;
    // Raised last, so that listeners who read texts during the event get the new table.
    InvokeLanguageChange(language);
}

void LocalizationManager::OnDownloadFailed(ApplicationLanguage language, const std::string& message) {
    const auto text = "[LocalizationManager] Language Download failed: " + message;
    Log::Warning(text);
    Breadcrumb(text);
    // Falls back to the cache, else the built-in texts, and raises the event. The download time is
    // left alone, so a failure does not start the redownload interval.
    ChangeLanguageLocalInternal(language, false);
}

void LocalizationManager::ChangeLanguageInternal(ApplicationLanguage language) {
    if (m_updatingLanguage) return;
    // Only a repeat of the last downloaded language is held back. After German and then French, a
    // return to German downloads again even within the interval, because French is now the last
    // one.
    if (language == m_lastDownloadedLanguage && m_lastTimeDownloadedLanguage &&
        Now() - *m_lastTimeDownloadedLanguage < REDOWNLOAD_INTERVAL) {
        return;
    }
    Breadcrumb(fmt::format("Change application language to '{}'", LanguageName(language)));
    DownloadLanguage(language);
}

void LocalizationManager::ChangeLanguageLocalInternal(ApplicationLanguage language, bool onlyIncluded) {
    Tables(GetRuntime()).rootUserLanguage = GetLanguageNode(language, onlyIncluded);
    InvokeLanguageChange(language);
}

LocalizationManager::LookedUp LocalizationManager::Lookup(const TextTable& table, std::string_view key) {
    // An empty table means that nothing is loaded, so there is no English fallback either.
    if (table.empty()) return {};
    // An empty translation counts as missing. If "play" is empty here and "Play" in English, the
    // result is "Play" with own false, which tells Resolve to skip the conversion.
    if (auto it = table.find(key); it != table.end() && !it->second.empty()) return {it->second, true};
    // A text not yet translated shows in English rather than as a blank label.
    const auto& english = EnglishTable();
    if (auto it = english.find(key); it != english.end()) return {it->second, false};
    return {};
}

const TextTable& LocalizationManager::EnglishTable() {
    // Parsed on first use and kept. Missing or malformed JSON is kept as an empty table, so the
    // parse is not repeated and the fallback then finds nothing.
    if (!m_english) {
        const auto json = m_services.builtInJson ? m_services.builtInJson(ApplicationLanguage::English) : "";
        auto table = ParseTextTable(json);
        m_english = table ? std::move(table).Value() : TextTable{};
    }
    return *m_english;
}

std::string LocalizationManager::Convert(std::string text, ApplicationLanguage language,
                                         bool correctArabic) const {
    // Hindi conversion ignores correctArabic; that switch affects Arabic alone.
    if (language == ApplicationLanguage::Hindi) return m_hindiReplacer.ConvertStringToHindi(text);
    if (correctArabic && language == ApplicationLanguage::Arabic) return ShapeArabic(text);
    return text;
}

std::string LocalizationManager::ShapeArabic(std::string_view text) const {
    if (!m_services.shapeArabic) return std::string(text);
    // The shaper turns one line into visual order; shaped whole, the lines of a text with breaks would
    // come out last line first. Each line is shaped on its own and the lines keep their order.
    // A style span that runs across a break is closed at the end of each line and opened again at the start
    // of the next, so that every line hands the shaper whole spans.
    static constexpr std::string_view LINE_BREAK = "<br>";
    static constexpr std::string_view CLOSE_TAG = "</style>";
    // Holds the tags still open at the current position, outermost first, and carries them from
    // line to line. With an allowed tag T, "TA<br>B</style>" is shaped as "TA</style>" and then
    // "TB</style>", with the break put back between them.
    std::vector<std::string> open;
    std::string shaped;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(LINE_BREAK, start);
        // On the last line end is npos, which as a length takes the rest of the text.
        const auto line = text.substr(start, end == std::string_view::npos ? end : end - start);
        std::string whole;
        for (const auto& tag : open) whole += tag;
        whole += line;
        // Scans the line and not whole, so tags reopened from the previous line are not counted
        // twice. A "<" without a closing ">" ends the scan and stays as plain text.
        for (std::size_t at = line.find('<'); at != std::string_view::npos; at = line.find('<', at + 1)) {
            const auto close = line.find('>', at);
            if (close == std::string_view::npos) break;
            const auto tag = line.substr(at, close - at + 1);
            if (tag == CLOSE_TAG) {
                // A closing tag with nothing open is left in the text; popping an empty vector
                // would be undefined.
                if (!open.empty()) open.pop_back();
            } else if (RichTextFilter::IsAllowedTag(tag)) {
                open.emplace_back(tag);
            }
        }
        // One closing tag for each span still open; they stay in the list, so the next line opens
        // them again.
        for (std::size_t i = 0; i < open.size(); ++i) whole += CLOSE_TAG;
        shaped += m_services.shapeArabic(whole);
        // Leaves before a break is added, so the result has as many breaks as the input; a text
        // ending in a break has an empty last line shaped.
        if (end == std::string_view::npos) return shaped;
        shaped += LINE_BREAK;
        start = end + LINE_BREAK.size();
    }
}

ApplicationLanguage LocalizationManager::SelectedLanguage() const {
    // Asks the service on each call instead of keeping a copy, which is how OnDownloadFinished
    // notices a selection changed during a download.
    return m_services.selectedLanguage ? m_services.selectedLanguage() : ApplicationLanguage::English;
}

Platform::UtcTime LocalizationManager::Now() const {
    return GetRuntime().UtcNow();
}

void LocalizationManager::Breadcrumb(std::string_view text) const {
    if (m_services.breadcrumb) m_services.breadcrumb(text);
}

} // namespace Torvane::Localization
