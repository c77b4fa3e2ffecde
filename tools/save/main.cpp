// torvane-save: inspect or write a save file, for support and tests.
//   torvane-save decrypt FILE [--device-id ID]     prints the file's JSON (the pass phrase, else the device
//   id:
//                                                 this machine's unless given)
//   torvane-save encrypt JSON_FILE OUT_FILE        seals a JSON object with the configured pass phrase
//                                                 (refused when nested deeper than 64 levels)
// The pass phrase is read from the settings assets like the game does (TORVANE_ASSETS points elsewhere).

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "game/data/security/EncryptionUtility.h"
#include "game/data/settings/SaveSettings.h"
#include "game/data/settings/SettingsAssets.h"
#include "platform/app/DeviceId.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace {

using Torvane::Data::SaveSettings;
using Torvane::Data::SettingsAssets;
using Torvane::Data::Security::EncryptionUtility;
using Torvane::Platform::Files;
using Torvane::Platform::Json;

int Usage() {
    std::fputs("usage: torvane-save decrypt FILE [--device-id ID]\n"
               "       torvane-save encrypt JSON_FILE OUT_FILE\n",
               stderr);
    return 2;
}

int Fail(const std::string& message) {
    std::fputs(("torvane-save: " + message + "\n").c_str(), stderr);
    return 1;
}

// Deeper texts are refused before they reach the JSON reader, whose recursion would run out of stack.
constexpr int MAX_JSON_DEPTH = 64;

// The deepest nesting of arrays and objects in a JSON text, strings skipped; stops counting past the limit.
int JsonDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size() && deepest <= MAX_JSON_DEPTH; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

bool IsObject(std::string_view text) {
    if (JsonDepth(text) > MAX_JSON_DEPTH) return false;
    auto parsed = Json::Parse(text);
    return parsed && parsed.Value().is_object();
}

int Decrypt(const std::string& file, const std::string& deviceId) {
    auto text = Files::ReadText(file);
    if (!text) return Fail(text.Message());
    EncryptionUtility::Configure(EncryptionUtility::PassPhrase(), deviceId);
    if (text.Value().find_first_not_of(" \t\r\n") == std::string::npos)
        return 0; // an empty save holds nothing
    auto plain = EncryptionUtility::DecryptString(text.Value(), IsObject);
    if (!plain) return Fail(fmt::format("{}: {}", file, plain.Message()));
    std::fputs((plain.Value() + "\n").c_str(), stdout);
    return 0;
}

int Encrypt(const std::string& jsonFile, const std::string& outFile) {
    auto text = Files::ReadText(jsonFile);
    if (!text) return Fail(text.Message());
    if (JsonDepth(text.Value()) > MAX_JSON_DEPTH)
        return Fail(fmt::format("{}: nested deeper than {} levels", jsonFile, MAX_JSON_DEPTH));
    if (!IsObject(text.Value())) return Fail(jsonFile + ": not a JSON object");
    // The game stores one line of compact JSON.
    auto sealed = EncryptionUtility::EncryptString(Json::Dump(Json::Parse(text.Value()).Value()));
    if (!sealed) return Fail(sealed.Message());
    auto written = Files::WriteText(outFile, sealed.Value());
    if (!written) return Fail(written.Message());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Torvane::Platform::Log::SetOutputEnabled(false);
    if (argc < 3) return Usage();
    // The seal keeps its configuration in the runtime, as in the game.
    Torvane::Platform::Runtime runtime;
    SaveSettings settings;
    if (!SettingsAssets::Load(SettingsAssets::SAVE_SETTINGS, settings) || settings.passPhrase.empty())
        return Fail("no pass phrase in the settings (set TORVANE_ASSETS to the assets folder)");
    EncryptionUtility::Configure(settings.passPhrase, {});
    const std::string command = argv[1];
    if (command == "decrypt") {
        std::string deviceId = Torvane::Platform::DeviceId::Get();
        if (argc == 5 && std::string_view(argv[3]) == "--device-id")
            deviceId = argv[4];
        else if (argc != 3)
            return Usage();
        return Decrypt(argv[2], deviceId);
    }
    if (command == "encrypt" && argc == 4) return Encrypt(argv[2], argv[3]);
    return Usage();
}
