/*
 * Checks the application services: version and platform facts, system language, reachability, the
 * device id, opening web addresses, and quit or background requests. The services are static calls
 * that work on the current runtime, which the fixture supplies. Files go into temporary folders,
 * and each log capture is created before the call whose warning it must see.
 */
#include "fixtures/TempFolder.h"
#include "platform/app/AppControl.h"
#include "platform/app/AppInfo.h"
#include "platform/app/DeviceId.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using namespace Torvane::Platform;
using Torvane::Testing::TempFolder;

// Each test gets a fresh runtime, and with it fresh overrides.
class AppTest : public testing::Test {
protected:
    HeadlessHarness m_harness;
};

TEST_F(AppTest, VersionAndPlatform) {
    EXPECT_EQ(AppInfo::Version(), TORVANE_VERSION);
    EXPECT_EQ(AppInfo::PlatformName(), "Linux");
    EXPECT_TRUE(AppInfo::OperatingSystem().starts_with("Linux "));
}

TEST_F(AppTest, LanguageComesFromTheLocale) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // The language is what comes before the first underscore, dot or at sign, in lower case. C,
    // POSIX and the empty text name no language and give "en", as does the three-letter "fil";
    // "in" is passed on unchanged.
    const Case cases[] = {
        {"pt_BR.UTF-8", "pt"}, {"de_DE", "de"}, {"in_ID.UTF-8", "in"}, {"sr@latin", "sr"}, {"EN_us", "en"},
        {"C", "en"},           {"POSIX", "en"}, {"C.UTF-8", "en"},     {"", "en"},         {"fil_PH", "en"}};
    for (const Case& c : cases) EXPECT_EQ(AppInfo::LanguageFromLocale(c.locale), c.code) << c.locale;

    ::setenv("LC_ALL", "", 1);
    ::setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    // LC_ALL is empty and is skipped, and LC_MESSAGES then wins over LANG, so the answer is "ja"
    // and not "fr".
    EXPECT_EQ(AppInfo::SystemLanguage(), "ja") << "an empty variable counts as unset";
    ::setenv("LC_ALL", "ar_EG", 1);
    EXPECT_EQ(AppInfo::SystemLanguage(), "ar");
    // An override is asked before the environment, so LC_ALL no longer matters.
    AppInfo::SetLanguageOverride("hi");
    EXPECT_EQ(AppInfo::SystemLanguage(), "hi");
}

TEST_F(AppTest, ReachabilityCanBeOverridden) {
    // Both values are set in turn, so at least one differs from the real network state and the
    // check cannot pass by chance.
    AppInfo::SetReachabilityOverride(Reachability::NotReachable);
    EXPECT_EQ(AppInfo::InternetReachability(), Reachability::NotReachable);
    AppInfo::SetReachabilityOverride(Reachability::Reachable);
    EXPECT_EQ(AppInfo::InternetReachability(), Reachability::Reachable);
}

TEST_F(AppTest, DeviceIdIsStable) {
    TempFolder folder;
    ASSERT_TRUE(Files::WriteText(folder / "machine-id", "0123456789abcdef0123456789abcdef\n"));
    const std::string fromMachine = DeviceId::Derive(folder / "machine-id", folder / "data");
    EXPECT_EQ(fromMachine.size(), 32u);
    EXPECT_NE(fromMachine, "0123456789abcdef0123456789abcdef") << "the raw machine id is never handed out";
    EXPECT_EQ(DeviceId::Derive(folder / "machine-id", folder / "data"), fromMachine);
    // An id derived from the machine id can be computed again at any time, so nothing is stored
    // for it.
    EXPECT_FALSE(Files::Exists(folder / "data" / "device_id"));

    // Without a machine id, one id is made and kept.
    const std::string made = DeviceId::Derive(folder / "none", folder / "data");
    EXPECT_EQ(made.size(), 32u);
    EXPECT_NE(made, fromMachine);
    EXPECT_TRUE(Files::Exists(folder / "data" / "device_id"));
    // A second call returns the stored id; without the file it would make a new one and the device
    // would change identity.
    EXPECT_EQ(DeviceId::Derive(folder / "none", folder / "data"), made);
    // Get takes no paths, so the data folder is moved into the temporary folder first. Its value
    // depends on the machine, hence only two calls are compared.
    Paths::SetDataFolder(folder / "run");
    EXPECT_EQ(DeviceId::Get(), DeviceId::Get());
}

TEST_F(AppTest, DeviceIdWithoutAPlaceToKeepItStillAnswers) {
    TempFolder folder;
    // A regular file stands where a parent folder is needed, so creating the data folder must
    // fail, whatever rights the test runs with.
    ASSERT_TRUE(Files::WriteText(folder / "blocker", "x"));
    LogCapture log;
    EXPECT_EQ(DeviceId::Derive(folder / "none", folder / "blocker" / "data").size(), 32u);
    EXPECT_TRUE(log.Contains("[DeviceId]", LogLevel::Warning));
}

TEST_F(AppTest, OnlyWebAddressesAreOpened) {
    // Recording keeps accepted addresses in a list instead of starting a program for them.
    UrlOpener::SetRecording(true);
    LogCapture log;
    // Covers other schemes, text that looks like an option or a path, a space or line break inside
    // the address, and a scheme with no host.
    for (const char* bad : {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://a b",
                            "https://a\nb", "", "http://", "/usr/bin/xterm"}) {
        EXPECT_FALSE(UrlOpener::Open(bad)) << bad;
    }
    EXPECT_TRUE(log.Contains("[App] Refused to open", LogLevel::Warning));
    EXPECT_TRUE(UrlOpener::Recorded().empty());
    ASSERT_TRUE(UrlOpener::Open("https://torvane.example/delete?code=AB12"));
    // The scheme is matched without regard to case, and the address is recorded exactly as given.
    ASSERT_TRUE(UrlOpener::Open("HTTP://torvane.example/privacy"));
    EXPECT_EQ(UrlOpener::Recorded(), (std::vector<std::string>{"https://torvane.example/delete?code=AB12",
                                                               "HTTP://torvane.example/privacy"}));
}

TEST_F(AppTest, OpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    TempFolder folder;
    const auto script = folder / "opener";
    const auto out = folder / "arguments";
    // The script writes its argument count and first argument to a temporary name and then renames
    // it, so the wait below cannot see a half-written file.
    ASSERT_TRUE(Files::WriteText(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out.string() +
                                             ".tmp'\nmv '" + out.string() + ".tmp' '" + out.string() +
                                             "'\n"));
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    UrlOpener::SetProgram(script.string());
    // Full of characters a shell would act on. Handed over directly they arrive unchanged, and the
    // count of 1 shows that nothing was split.
    const std::string url = "https://x.example/?a=1&b=$(touch${IFS}pwned);'\"`id`";
    ASSERT_TRUE(UrlOpener::Open(url));
    // The opener runs detached; give it a moment of real time to write what it got.
    for (int i = 0; i < 200 && !Files::Exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait gives up after 200 * 10 ms, two seconds; a file that did not appear reads as empty
    // text and fails here.
    EXPECT_EQ(Files::ReadText(out).ValueOr(""), "1\n" + url + "\n");
    EXPECT_FALSE(Files::Exists("pwned"));

    // A program that cannot be started is reported to the caller, even though a started one runs
    // detached.
    UrlOpener::SetProgram((folder / "missing-opener").string());
    LogCapture log;
    EXPECT_FALSE(UrlOpener::Open("https://x.example/"));
    EXPECT_TRUE(log.Contains("[App] Could not open", LogLevel::Warning));
}

TEST_F(AppTest, QuitEndsTheLoopAndBackgroundGoesToItsHandler) {
    // Created after the fixture's harness, so its runtime is the current one that the static calls
    // reach.
    HeadlessHarness harness;
    int backgrounded = 0;
    // With no handler set this call does nothing, and it is not delivered later: the count below
    // is 1, not 2.
    AppControl::MoveToBackground();
    AppControl::SetBackgroundHandler([&] { ++backgrounded; });
    AppControl::MoveToBackground();
    EXPECT_EQ(backgrounded, 1);
    EXPECT_FALSE(harness.GetRuntime().IsQuitRequested());
    AppControl::Quit();
    EXPECT_TRUE(harness.GetRuntime().IsQuitRequested());
}
