#include "game/data/containers/UserData.h"

#include "game/data/containers/RecordList.h"
#include "game/data/manager/SaveFiles.h"
#include "platform/app/AppInfo.h"
#include "platform/core/Log.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Sha256.h"

namespace Torvane::Data {

std::string ContentIndicatorState::CurrentAppVersion() {
    return TORVANE_VERSION;
}

void UserData::Load() {
    if (!SaveFiles::FileExists(K_fileName)) return;
    (void)SaveFiles::LoadFromFileOverride(K_fileName, *this);
    // A registered user's code is derived again, so a code stored in an older, reversible form is replaced.
    if (DPHash.empty() || IsValid()) ReloadDPHash();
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
    // The user id and the token are credentials of the server: neither is written to the log.
    Platform::Log::Info("New user info stored");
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
    // One-way: the code is shown on screen and put into page addresses, so it must not give back the token
    // or the user id. The first 16 bytes of the digest in URL-safe Base64 without padding (22 characters).
    const auto digest = Platform::Sha256::Digest(Platform::AsBytes(text));
    std::string code = Platform::Base64::Encode(std::span<const std::uint8_t>(digest.data(), DP_HASH_BYTES));
    for (char& c : code) {
        if (c == '+') c = '-';
        if (c == '/') c = '_';
    }
    while (!code.empty() && code.back() == '=') code.pop_back();
    return code;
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
