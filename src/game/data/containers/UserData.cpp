#include "game/data/containers/UserData.h"

#include "game/data/containers/RecordList.h"
#include "game/data/manager/SaveFiles.h"
#include "platform/app/AppInfo.h"
#include "platform/core/Log.h"
#include "platform/crypto/Base64.h"

namespace Torvane::Data {

std::string ContentIndicatorState::CurrentAppVersion() {
    return TORVANE_VERSION;
}

void UserData::Load() {
    if (!SaveFiles::FileExists(K_fileName)) return;
    (void)SaveFiles::LoadFromFileOverride(K_fileName, *this);
    if (DPHash.empty()) ReloadDPHash();
    OnUserInfoUpdated.Raise();
}

void UserData::Save() {
    (void)SaveFiles::SaveToFile(K_fileName, *this);
}

void UserData::ResetData() {
    m_updateAvailable = false;
    userID.clear();
    accessToken.clear();
    m_indicatorStates.clear();
    m_inventory.ResetInventory();
    m_stats.ResetUserStats();
}

void UserData::SetUserInfo(std::string_view newUserID, std::string_view newAccessToken) {
    userID = newUserID;
    accessToken = newAccessToken;
    ReloadDPHash();
    OnUserInfoUpdated.Raise();
    Platform::Log::Info("New user info = ID: " + userID);
}

std::string UserData::MakeDPHash(std::string_view id, std::string_view token) {
    std::string_view last;
    std::size_t start = 0;
    while (start <= token.size()) {
        const std::size_t dash = token.find('-', start);
        const std::size_t end = dash == std::string_view::npos ? token.size() : dash;
        if (end > start) last = token.substr(start, end - start);
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    // A token without any piece (an unregistered user) leaves no code.
    if (last.empty()) return {};
    const std::string text = "CHESS-" + std::string(last) + "-" + std::string(id);
    return Platform::Base64::Encode(Platform::AsBytes(text));
}

void UserData::ReloadDPHash() {
    DPHash = MakeDPHash(userID, accessToken);
}

ContentIndicatorState& UserData::GetIndicatorState(ContentIndicatorID id) {
    if (ContentIndicatorState* found =
            FindRecord(m_indicatorStates, [id](const ContentIndicatorState& s) { return s.id == id; }))
        return *found;
    m_indicatorStates.push_back(ContentIndicatorState::GetDefaultState(id));
    return m_indicatorStates.back();
}

void UserData::SetIndicatorState(ContentIndicatorID id) {
    ReplaceOrAppend(
        m_indicatorStates, [id](const ContentIndicatorState& s) { return s.id == id; },
        ContentIndicatorState::GetDefaultState(id));
}

} // namespace Torvane::Data
