/*
 * Checks the JSON language tables on disk against the game's sources and against one another. The
 * fixture finds the languages folder through an environment variable and loads the English table
 * before each test, which then serves as the reference. One test scans the sources for literal
 * keys and looks each up in English. The other two compare in opposite directions: from a
 * language's keys to English, with placeholders and tags, and from English to each language, so a
 * key on one side only fails either way.
 */
#include "game/localization/ApplicationLanguage.h"
#include "game/localization/RichTextFilter.h"
#include "game/localization/TextKeys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace Torvane::Localization;

namespace {

// An unset variable gives an empty path, because building a path from a null pointer is undefined.
fs::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? fs::path(value) : fs::path();
}

// A file that cannot be opened reads as an empty string, which LoadTable then reports as invalid
// JSON.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using Table = std::map<std::string, std::string>;

// Fails the test (and returns an empty table) unless the file is one JSON object of strings.
Table LoadTable(const fs::path& path) {
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so fails the next check.
    auto json = nlohmann::json::parse(ReadFile(path), nullptr, false);
    EXPECT_TRUE(json.is_object()) << path;
    Table table;
    // The expectation above only records the failure, so this return is what keeps the loop off a
    // value that is not an object.
    if (!json.is_object()) return table;
    for (const auto& [key, value] : json.items()) {
        EXPECT_TRUE(value.is_string()) << path << ": " << key;
        if (value.is_string()) table[key] = value.get<std::string>();
    }
    return table;
}

// Collects each brace pair with its braces, keeping repeats. An opening brace that meets another
// before a closing one is skipped: "{a{0}" yields only "{0}".
std::multiset<std::string> Placeholders(const std::string& text) {
    std::multiset<std::string> found;
    for (auto open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const auto close = text.find_first_of("{}", open + 1);
        if (close != std::string::npos && text[close] == '}')
            found.insert(text.substr(open, close - open + 1));
    }
    return found;
}

std::multiset<std::string> Tags(const std::string& text) {
    std::multiset<std::string> found;
    for (auto open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
        const auto close = text.find('>', open);
        // With no closing bracket after this point, no later tag can be complete either.
        if (close == std::string::npos) break;
        found.insert(text.substr(open, close - open + 1));
    }
    return found;
}

// The markup the game writes itself: its named styles and line breaks.
bool IsGameMarkup(const std::string& tag) {
    return tag == "<br>" || RichTextFilter::IsAllowedTag(tag);
}

fs::path SourceRoot() {
    // The assets folder sits at the top of the source tree, which tells where the sources are when the
    // source variable does not reach the test.
    auto root = FromEnvironment("TORVANE_SOURCE_DIR");
    // For example, /work/assets gives /work.
    if (root.empty()) root = FromEnvironment("TORVANE_ASSETS").parent_path();
    return root;
}

// Keys written as literals where the code asks for a text.
std::set<std::string> LiteralKeysInSources(const fs::path& sourceRoot) {
    static const char* const CALLS[] = {"GetValue(", "SetKey(", "LocalizedValue("};
    std::set<std::string> keys;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        const auto text = ReadFile(entry.path());
        for (const char* call : CALLS) {
            const std::string_view name(call);
            // Takes the text between the first two quotes after the call: GetValue("play", false)
            // gives play. A call whose first argument is not a literal is passed over.
            for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
                auto start = text.find_first_not_of(" \t\n", at + name.size());
                if (start == std::string::npos || text[start] != '"') continue;
                const auto end = text.find('"', start + 1);
                if (end != std::string::npos) keys.insert(text.substr(start + 1, end - start - 1));
            }
        }
    }
    return keys;
}

class TextTables : public ::testing::Test {
protected:
    void SetUp() override {
        m_languages = FromEnvironment("TORVANE_ASSETS") / "languages";
        // A fatal failure here keeps the test body from running without its tables.
        ASSERT_TRUE(fs::is_directory(m_languages)) << m_languages;
        m_english = LoadTable(m_languages / "en.json");
        ASSERT_FALSE(m_english.empty());
    }

    fs::path m_languages;
    Table m_english;
};

} // namespace

TEST_F(TextTables, EveryKeyTheCodeUsesHasAnEnglishText) {
    const auto root = SourceRoot();
    ASSERT_TRUE(fs::is_directory(root / "src" / "game")) << root;
    auto keys = LiteralKeysInSources(root / "src");
    for (const auto& key : TextKeys::FamilyKeys()) keys.insert(key);
    for (const auto& key : keys) {
        auto it = m_english.find(key);
        // An empty text counts as missing.
        EXPECT_TRUE(it != m_english.end() && !it->second.empty()) << "missing English text: " << key;
    }
}

TEST_F(TextTables, EveryLanguageHasItsFileWithAllLanguageNamesAndMatchingPlaceholders) {
    std::set<std::string> expectedFiles;
    for (const auto& language : SupportedLanguages())
        expectedFiles.insert(std::string(language.code) + ".json");
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(m_languages))
        files.insert(entry.path().filename().string());
    // Compared as whole sets, so a stray file in the folder fails as surely as an absent language.
    EXPECT_EQ(files, expectedFiles);

    for (const auto& language : SupportedLanguages()) {
        const auto table = LoadTable(m_languages / (std::string(language.code) + ".json"));
        for (const auto& other : SupportedLanguages()) {
            EXPECT_TRUE(table.contains(TextKeys::LanguageName(other.code)))
                << language.code << " lacks the name of " << other.code;
        }
        for (const auto& [key, text] : table) {
            auto english = m_english.find(key);
            if (english == m_english.end()) {
                ADD_FAILURE() << language.code << " has a key English lacks: " << key;
                continue;
            }
            // Order is free but counts are not: "{1}: {0}" matches "{0} of {1}", while "{0} {0}"
            // does not.
            EXPECT_EQ(Placeholders(text), Placeholders(english->second)) << language.code << ": " << key;
            EXPECT_EQ(Tags(text), Tags(english->second)) << language.code << ": " << key;
            // Equal tags are not enough, since English could hold the same forbidden tag.
            for (const auto& tag : Tags(text))
                EXPECT_TRUE(IsGameMarkup(tag)) << language.code << ": " << key << " holds " << tag;
        }
    }
}

TEST_F(TextTables, EveryLanguageHasEveryEnglishKey) {
    // A text added to English ships only with its translations: a missing one would show in English.
    ASSERT_FALSE(m_english.empty());
    for (const auto& language : SupportedLanguages()) {
        const auto table = LoadTable(m_languages / (std::string(language.code) + ".json"));
        for (const auto& entry : m_english) {
            const auto& key = entry.first;
            auto it = table.find(key);
            EXPECT_TRUE(it != table.end() && !it->second.empty()) << language.code << " lacks " << key;
        }
    }
}
