/*
 * Checks the SDK providers that keep their data in local files: rotating logs, analytics events,
 * crash reports, the advertising id, and the settings that choose between providers. Tests that
 * write use temporary folders of their own and read the files back, one JSON value per line, so
 * they judge the written result and not internal state.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fixtures/TempFolder.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/sdk/FileReports.h"
#include "platform/sdk/InstallAdvertisingId.h"
#include "platform/sdk/JsonLinesFile.h"
#include "platform/sdk/SdkProviders.h"

namespace Torvane::Platform::Sdk {
namespace {

// A line that doesn't parse fails the test but is skipped, so the remaining lines can still be
// compared. A file that can't be opened gives an empty list.
std::vector<OrderedJson> ReadLines(const std::filesystem::path& path) {
    std::vector<OrderedJson> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        Result<OrderedJson> parsed = Json::Parse(line);
        EXPECT_TRUE(parsed) << line;
        if (parsed) lines.push_back(parsed.Value());
    }
    return lines;
}

TEST(JsonLinesFileTest, RotatesAtTheBoundKeepingTheNewestCopies) {
    Testing::TempFolder folder;
    JsonLinesFile file(folder / "Reports" / "events.jsonl", 200, 2);
    // Forty entries outgrow the bound of 200 bytes often enough to fill the live file and both
    // numbered copies.
    for (int index = 0; index < 40; ++index) ASSERT_TRUE(file.Append({{"n", index}}));

    EXPECT_LE(std::filesystem::file_size(file.Path()), 200U);
    // The copy number goes before the extension, and 1 is the most recent copy.
    EXPECT_EQ(file.RotatedPath(1).filename(), "events.1.jsonl");
    ASSERT_TRUE(Files::Exists(file.RotatedPath(1)));
    ASSERT_TRUE(Files::Exists(file.RotatedPath(2)));
    EXPECT_FALSE(Files::Exists(file.RotatedPath(3)));
    // Every line is whole, newest in the live file, and the copies follow each other without a gap.
    const std::vector<OrderedJson> newest = ReadLines(file.Path());
    const std::vector<OrderedJson> older = ReadLines(file.RotatedPath(1));
    ASSERT_FALSE(newest.empty());
    ASSERT_FALSE(older.empty());
    EXPECT_EQ(newest.back()["n"], 39);
    // If the first copy ends with 35, the live file must begin with 36. A gap here would mean that
    // an entry was lost during rotation.
    EXPECT_EQ(older.back()["n"].get<int>() + 1, newest.front()["n"].get<int>());
    EXPECT_TRUE(newest.front().contains("time"));
}

TEST(FileAnalyticsTest, EventsNeedCollectionAndConsentAndReportsCarryTheBreadcrumbs) {
    Testing::TempFolder folder;
    FileReportSettings settings;
    settings.folder = folder.Path();
    settings.breadcrumbsPerReport = 2;
    FileAnalyticsSdk sdk(settings);
    // The events file also holds lines of other kinds, such as consent changes, so only lines with
    // an "event" key are collected.
    const auto events = [&] {
        std::vector<std::string> names;
        for (const OrderedJson& line : ReadLines(sdk.EventsFile().Path()))
            if (line.contains("event")) names.push_back(line["event"]);
        return names;
    };

    // The order of calls is the test: one event before collection is enabled, one before consent,
    // one with both and one after consent is withdrawn. Only game_won meets both conditions and is
    // written.
    sdk.LogEvent("before_collection", {});
    sdk.LogBreadcrumb("before collection");
    sdk.SetAnalyticsCollectionEnabled(true);
    sdk.SetCrashCollectionEnabled(true);
    sdk.LogEvent("before_consent", {});
    sdk.SetConsent({true, true, true, true});
    sdk.LogEvent("game_won", {{"level", 3.0}, {"mode", std::string("computer")}});
    // An empty consent value denies. The change itself is still written, which is why the last
    // line carries the denied state although the event after it is dropped.
    sdk.SetConsent({});
    sdk.LogEvent("after_denial", {});
    EXPECT_EQ(events(), std::vector<std::string>{"game_won"});
    const std::vector<OrderedJson> all = ReadLines(sdk.EventsFile().Path());
    EXPECT_EQ(all.back()["consent"]["analytics_storage"], "denied");

    sdk.SetUserId("user-7");
    for (const char* crumb : {"Tap: Play", "Tap: Puzzles", "Tap: \"Hint\" (Game) — ü"})
        sdk.LogBreadcrumb(crumb);
    sdk.RecordNonFatal("save failed");
    const std::vector<OrderedJson> crashes = ReadLines(sdk.CrashFile().Path());
    // Three breadcrumbs and the non-fatal error make four lines. The breadcrumbs are kept although
    // consent was withdrawn above: here crash collection depends on its own switch.
    ASSERT_EQ(crashes.size(), 4U) << "the breadcrumb before collection is lost";
    EXPECT_EQ(crashes.back()["kind"], "non_fatal");
    EXPECT_EQ(crashes.back()["user_id"], "user-7");
    // With two breadcrumbs per report, "Tap: Play" falls out and the two newest remain, oldest
    // first.
    EXPECT_EQ(crashes.back()["breadcrumbs"],
              OrderedJson::array({"Tap: Puzzles", "Tap: \"Hint\" (Game) — ü"}));
}

TEST(AdvertisingIdTest, OneRandomIdPerInstallAndNoneWhileTrackingIsLimited) {
    Testing::TempFolder first;
    Testing::TempFolder second;
    InstallAdvertisingIdService service(first.Path(), false);
    Result<AdvertisingIdInfo> id = service.GetAdvertisingIdInfo();
    ASSERT_TRUE(id);
    EXPECT_EQ(id.Value().id.size(), 36U);
    // A new service on the same folder must find the id stored by the first one, while another
    // folder, like another install, gets a different id.
    EXPECT_EQ(InstallAdvertisingIdService(first.Path(), false).GetAdvertisingIdInfo().Value().id,
              id.Value().id);
    EXPECT_NE(InstallAdvertisingIdService(second.Path(), false).GetAdvertisingIdInfo().Value().id,
              id.Value().id);

    // Limiting isn't reported as a failure: the result still succeeds, with the flag set and an
    // empty id, so callers have to look at the flag and not only at success.
    service.SetLimitAdTracking(true);
    const Result<AdvertisingIdInfo> limited = service.GetAdvertisingIdInfo();
    ASSERT_TRUE(limited);
    EXPECT_TRUE(limited.Value().limitAdTracking);
    EXPECT_TRUE(limited.Value().id.empty());

    // A damaged file is replaced by a fresh id.
    Testing::TempFolder damaged;
    ASSERT_TRUE(Files::WriteText(damaged / InstallAdvertisingIdService::FILE_NAME, "not an id"));
    EXPECT_EQ(InstallAdvertisingIdService(damaged.Path(), false).GetAdvertisingIdInfo().Value().id.size(),
              36U);
}

TEST(SdkSettingsTest, TheAssetChoosesAndConfiguresTheProviders) {
    const SdkSettings shipped = SdkSettings::Load();
    EXPECT_EQ(shipped.analyticsProvider, "file");
    EXPECT_TRUE(shipped.reports.fatalSignalReports);
    EXPECT_TRUE(shipped.consent.collectConsent);

    const SdkSettings parsed = SdkSettings::Parse(R"({
        "analytics": {"provider": "none", "maxFileBytes": 4096, "keepFiles": -1, "dependencyStatus": "UnavailableMissing"},
        "advertisingId": {"limitAdTracking": true},
        "ads": {"fillRate": 0.25, "ecpm": 7.5, "failCode": 500},
        "consent": {"euCountry": false, "neverAnswers": true, "texts": {"acceptAll": "OK"}}})");
    EXPECT_EQ(parsed.analyticsProvider, "none");
    EXPECT_EQ(parsed.reports.maxFileBytes, 4096U);
    EXPECT_EQ(parsed.reports.keepFiles, 3) << "a negative count keeps the default";
    EXPECT_EQ(parsed.reports.dependencyStatus, DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(parsed.limitAdTracking);
    EXPECT_FALSE(parsed.consent.collectConsent);
    // "neverAnswers" has no field of its own. It becomes a negative initDelay, which the consent
    // dialog takes as staying silent.
    EXPECT_LT(parsed.consent.initDelay, 0.0);
    EXPECT_EQ(parsed.consent.acceptAll, "OK");
    EXPECT_DOUBLE_EQ(parsed.ads.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(parsed.ads.ecpm, 7.5);
    EXPECT_EQ(parsed.ads.failCode, 500);

    Testing::TempFolder folder;
    const SdkProviders providers = CreateProviders(parsed, folder.Path());
    // The provider "none" leaves a null pointer while the other services are still created, so
    // users of analytics must allow for null.
    EXPECT_EQ(providers.analytics, nullptr);
    EXPECT_NE(providers.attribution, nullptr);
    EXPECT_NE(providers.advertisingId, nullptr);
    EXPECT_NE(providers.consent, nullptr);
    EXPECT_NE(providers.mediation, nullptr) << "the house network serves the ads";
    // Mediation and the second network must be one object seen through two interfaces. The cast is
    // needed because the interface parts of one object can have different addresses.
    EXPECT_EQ(providers.mediation.get(), dynamic_cast<IAdMediationSdk*>(providers.secondNetwork.get()));
    // JSON that breaks off doesn't throw; the settings fall back to their defaults.
    EXPECT_EQ(SdkSettings::Parse("[1, 2").analyticsProvider, "file");
}

} // namespace
} // namespace Torvane::Platform::Sdk
