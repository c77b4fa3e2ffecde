#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixtures/TempFolder.h"
#include "game/data/manager/SaveFiles.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/data/security/EncryptionUtility.h"
#include "game/data/settings/SaveSettings.h"
#include "game/data/settings/SettingsAssets.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/io/PreferenceStore.h"

namespace Torvane::Testing {

// A fresh runtime (so fresh save-file, seal and preference state), data folder and preference store, and the
// configured pass phrase of the assets.
class SaveFixture : public ::testing::Test {
protected:
    static constexpr const char* DEVICE_ID = "device-1234";

    void SetUp() override {
        Data::SaveSettings settings;
        ASSERT_TRUE(Data::SettingsAssets::Load(Data::SettingsAssets::SAVE_SETTINGS, settings));
        m_passPhrase = settings.passPhrase;
        m_store = std::make_shared<Platform::PreferenceStore>(m_folder / "prefs.json");
        ConfigureRun();
    }

    // Points the current runtime at the fixture's folder, seal and store; a fixture that starts a runtime of
    // its own calls it again once that runtime exists.
    void ConfigureRun() {
        Data::Security::EncryptionUtility::Configure(m_passPhrase, DEVICE_ID);
        Data::SaveFiles::SetPersistentDataPath(m_folder.Path());
        Data::GamePreferences::SetStore(m_store);
    }

    std::filesystem::path DataFolder() const { return m_folder / "Data"; }
    std::filesystem::path SaveFile(const std::string& name) const {
        return DataFolder() / (name + ".tvsave");
    }

    // Writes a save file sealed with the given pass phrase (the configured one by default).
    void WriteSave(const std::string& name, const std::string& json, const std::string& password = {}) {
        ASSERT_TRUE(Platform::Files::MakeFolder(DataFolder()));
        auto sealed = Data::Security::EncryptionUtility::EncryptString(json, password.empty() ? m_passPhrase
                                                                                              : password);
        ASSERT_TRUE(sealed);
        ASSERT_TRUE(Platform::Files::WriteText(SaveFile(name), sealed.Value()));
    }

    std::string ReadSave(const std::string& name) {
        auto text = Platform::Files::ReadText(SaveFile(name));
        EXPECT_TRUE(text) << name;
        if (!text) return {};
        auto plain = Data::Security::EncryptionUtility::DecryptString(text.Value(), m_passPhrase);
        EXPECT_TRUE(plain) << name;
        return plain ? plain.Value() : std::string{};
    }

    TempFolder m_folder;
    Platform::HeadlessHarness harness;
    std::string m_passPhrase;
    std::shared_ptr<Platform::PreferenceStore> m_store;
};

} // namespace Torvane::Testing
