/*
 * Gives each A/B test that applies to this platform a stored group and reports it to the server.
 * ProcessABTests walks the settings records, draws or corrects groups, saves them together and
 * hands those that are due to CallAPI_ABTest; OnReply stores the group the server answers with.
 * Start runs the walk without sending, so groups exist before any session. Two sets keep reports
 * from repeating: the completed ids, cleared in Start, and the ids in flight, held from the call
 * to its reply or error.
 */
#include "game/api/ABTestAPI.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "game/api/ReplyFields.h"
#include "game/api/UserAPI.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/network/NetworkCall.h"
#include "game/network/NetworkManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Torvane::API {

using Data::DataManager;
using Network::NetworkManager;

ABTestAPI::ABTestAPI(ABTestSettingsConfig settings, Platform::Random* random, BuildPlatform platform)
    : m_settings(std::move(settings)), m_random(random), m_platform(platform) {}

void ABTestAPI::Start() {
    m_completedIds.clear();
    if (DataManager::HasInstance()) ProcessABTests(false);
}

// Ids stay unique, since ProcessABTests compares the length of this list with the number of
// records to see whether everything is done.
void ABTestAPI::AddCompletedTestID(ABTestId id) {
    if (!IsCompleted(id)) m_completedIds.push_back(id);
}

bool ABTestAPI::IsCompleted(ABTestId id) const {
    return std::find(m_completedIds.begin(), m_completedIds.end(), id) != m_completedIds.end();
}

// Without the user API beside it, a player whose stored user data is not valid yet counts as new.
bool ABTestAPI::IsNewUser() const {
    // The user API sits beside this module on the API manager's object.
    if (const UserAPI* user = GetGameObject().GetComponent<UserAPI>()) return user->IsNewUser();
    return !DataManager::userData().IsValid();
}

// Changes the data in memory only; the caller saves it, so that a walk over many tests ends in one
// save.
void ABTestAPI::SaveTest(const ABTest& test) {
    DataManager::abTestData().SetABTest(test);
    if (test.TestId != ABTestId::HIGHLIGHT_CAPTURABLE_PIECES) return;
    // The two highlight preferences by group: self, opponent. Other groups leave them as they are.
    struct Highlights {
        ABGroup group;
        bool self;
        bool opponent;
    };
    static constexpr Highlights HIGHLIGHTS[] = {{ABGroup::B, true, true},
                                                {ABGroup::C, false, true},
                                                {ABGroup::D, true, false},
                                                {ABGroup::E, false, false}};
    for (const Highlights& h : HIGHLIGHTS) {
        if (h.group != test.Group) continue;
        Data::GamePreferences::SetHighlightSelfCapturablePieces(h.self);
        Data::GamePreferences::SetHighlightOpponentCapturablePieces(h.opponent);
    }
}

// A finished test still gets a group but is not reported, and a test for new users is reported
// only while the player still counts as one.
void ABTestAPI::SendIfDue(const ABTest& test, const ABTestSettings& record, bool sendToServer) {
    if (sendToServer && !test.SentToServer && !record.IsFinished && (!record.newUsersOnly || IsNewUser()))
        CallAPI_ABTest(test);
}

void ABTestAPI::ProcessABTests(bool sendToServer) {
    // Pointers into the settings rather than copies, because a random draw sorts the record's own
    // weights.
    std::vector<ABTestSettings*> records;
    for (ABTestSettings& record : m_settings.m_ABSettings)
        if (record.IsPlatformSupported(m_platform)) records.push_back(&record);
    // Nothing left to do in this session. With no supported record and no completed id, both
    // conditions hold and the walk ends here too.
    if (m_completedIds.size() == records.size() &&
        std::all_of(records.begin(), records.end(),
                    [this](const ABTestSettings* r) { return IsCompleted(r->TargetTest); }))
        return;

    Platform::Random& random = m_random != nullptr ? *m_random : Platform::Random::Shared();
    // A copy, so the iterators into it stay valid while SaveTest changes the stored tests during
    // the loop.
    const std::vector<ABTest> stored = DataManager::abTestData().GetUserABTests();
    bool saved = false;
    for (ABTestSettings* record : records) {
        const auto current = std::find_if(stored.begin(), stored.end(), [record](const ABTest& t) {
            return t.TestId == record->TargetTest;
        });
        const std::string_view name = ABGroupUtility::TestName(record->TargetTest);
        // A stored NONE is drawn again only when the draw now gives a group: a mode that answers NONE is
        // stored and reported once, not at every start.
        std::optional<ABTest> drawn;
        // Stored B is not drawn again. Stored NONE with a draw of C becomes C; stored NONE with
        // another NONE resets `drawn` and falls through to the branches for stored tests, where it
        // can be reported or completed.
        if (current == stored.end() || current->Group == ABGroup::NONE) {
            drawn = record->GetTest(random);
            if (current != stored.end() && drawn->Group == ABGroup::NONE) drawn.reset();
        }
        if (drawn) {
            ABTest test = *drawn;
            // A player who is not new gets A whatever the draw gave, and the test is completed at
            // once without a report.
            if (record->newUsersOnly && !IsNewUser()) {
                test.Group = ABGroup::A;
                SaveTest(test);
                saved = true;
                AddCompletedTestID(test.TestId);
                Platform::Log::Info(fmt::format(
                    "[ABTestAPI] AB TEST: {0} | This ab test doesn't apply for this user. | UUID: {1}", name,
                    Network::NetworkCall::MASK));
                continue;
            }
            Platform::Log::Info(fmt::format("[ABTestAPI] AB TEST: {0} ({1}) | GROUP: {2} | FINISHED: {3}",
                                            name, static_cast<int>(test.TestId),
                                            ABGroupUtility::GroupName(test.Group),
                                            record->IsFinished ? "True" : "False"));
            SaveTest(test);
            saved = true;
            // An override also reaches players who already have a group: stored B with an override
            // of C becomes C on this pass.
            SendIfDue(test, *record, sendToServer);
        } else if (record->GroupingMode == ABGroupingMode::Override &&
                   current->Group != record->OverrideGroup) {
            ABTest test = *current;
            test.Group = record->OverrideGroup;
            SaveTest(test);
            saved = true;
            // Completed means no further work in this session: the server has the group, or the
            // test is finished and will not be reported.
            SendIfDue(test, *record, sendToServer);
        } else if (current->SentToServer || record->IsFinished) {
            AddCompletedTestID(current->TestId);
        } else {
            SendIfDue(*current, *record, sendToServer);
        }
    }
    if (saved) DataManager::abTestData().Save();
}

void ABTestAPI::CallAPI_ABTest(const ABTest& test) {
    if (!NetworkManager::IsOnline() || !DataManager::userData().IsValid() || IsCompleted(test.TestId) ||
        m_inFlight.contains(test.TestId))
        return;
    const Data::UserData& user = DataManager::userData();
    // Marked before the call, so that an answer delivered while CallEndpoint is still running
    // finds the mark and clears it.
    m_inFlight.insert(test.TestId);
    const auto self = Platform::Handle<ABTestAPI>::From(*this);
    const ABTestId id = test.TestId;
    NetworkManager::Live()->CallEndpoint(
        Network::NetworkEndpoint::ab_test,
        {{"user_id", user.userID},
         {"access_token", user.accessToken},
         {"group", std::string(ABGroupUtility::GroupName(test.Group))},
         {"test", std::to_string(static_cast<int>(test.TestId))}},
        std::nullopt,
        [self, id](const Platform::OrderedJson& reply) {
            if (ABTestAPI* live = self.Get()) live->OnReply(id, reply);
        },
        [self, id](const Network::NetworkEndpointError&) {
            // The mark is removed but the test is not completed, so a later pass that sends will
            // report it again.
            if (ABTestAPI* live = self.Get()) live->m_inFlight.erase(id);
        });
}

void ABTestAPI::OnReply(ABTestId sent, const Platform::OrderedJson& reply) {
    // Comes before the checks, so a reply that is rejected below does not block the test from
    // being sent again.
    m_inFlight.erase(sent);
    ReplyFields fields(reply);
    if (!fields.Has("test") || !fields.Has("group")) {
        Platform::Log::Warning(
            "[ABTestAPI] Reply without test and group; the report goes again after the next session.");
        return;
    }
    const std::optional<long long> number = fields.Integer("test");
    const std::optional<std::string> groupName = fields.Text("group");
    const std::optional<ABGroup> group = groupName ? ABGroupUtility::ParseGroup(*groupName) : std::nullopt;
    if (!number || !ABGroupUtility::IsKnownTest(*number) || !group) {
        Platform::Log::Warning("[ABTestAPI] Reply names no known test and group; nothing stored.");
        return;
    }
    // The server's word wins over the local draw: if B was sent and the reply says C, C is stored.
    // With the sent flag set, later passes complete the test instead of reporting it.
    ABTest kept{static_cast<ABTestId>(*number), *group};
    kept.SentToServer = true;
    DataManager::abTestData().SetABTest(kept);
    AddCompletedTestID(kept.TestId);
    DataManager::abTestData().Save();
}

} // namespace Torvane::API
