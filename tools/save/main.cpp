// torvane-save: inspect or write a save file, for support and tests.
//   torvane-save decrypt FILE [--device-id ID]     prints the file's JSON (the pass phrase, else the device
//   id:
//                                                 this machine's unless given)
//   torvane-save encrypt JSON_FILE OUT_FILE        seals a JSON object with the configured pass phrase
//                                                 (refused when nested deeper than 64 levels)
// The pass phrase is read from the settings assets like the game does (TORVANE_ASSETS points elsewhere).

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

constexpr const char* USAGE = "usage: torvane-save decrypt FILE [--device-id ID]\n"
                              "       torvane-save encrypt JSON_FILE OUT_FILE\n"
                              "  decrypt  prints a save file of the data folder as JSON\n"
                              "  encrypt  seals a JSON object as a save file the game reads\n";

int Usage() {
    std::fputs(USAGE, stderr);
    return 2;
}

int Fail(const std::string& message) {
    std::fputs(("torvane-save: " + message + "\n").c_str(), stderr);
    return 1;
}

// Json::Parse refuses text nested past Json::MAX_DEPTH, so deep input never reaches a recursive reader.
bool IsObject(std::string_view text) {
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
    auto parsed = Json::Parse(text.Value());
    if (!parsed) return Fail(fmt::format("{}: {}", jsonFile, parsed.Message()));
    if (!parsed.Value().is_object()) return Fail(jsonFile + ": not a JSON object");
    // The game stores one line of compact JSON.
    auto sealed = EncryptionUtility::EncryptString(Json::Dump(parsed.Value()));
    if (!sealed) return Fail(sealed.Message());
    auto written = Files::WriteText(outFile, sealed.Value());
    if (!written) return Fail(written.Message());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Torvane::Platform::Log::SetOutputEnabled(false);
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(USAGE, stdout);
        return 0;
    }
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
