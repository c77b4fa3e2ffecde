/*
 * Runs the fatal signal handler in a forked child, once per signal, because the signal under test
 * ends the process that raises it. The child installs the handler first and then gives it a user
 * id and breadcrumbs. The parent waits for the child to end, checks how it died and only then
 * reads the report file, whose path was fixed before the fork.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "fixtures/TempFolder.h"
#include "platform/io/Json.h"
#include "platform/sdk/FatalSignalHandler.h"

namespace Torvane::Platform::Sdk {
namespace {

struct FatalCase {
    int signal;
    const char* name;
};

// A child process installs the handler, leaves breadcrumbs and dies on the signal; the parent finds one
// report line, and the child still ended by that signal.
class CrashReportTest : public ::testing::TestWithParam<FatalCase> {};

TEST_P(CrashReportTest, AChildThatDiesOnAFatalSignalLeavesAReport) {
    const FatalCase fatal = GetParam();
    Testing::TempFolder folder;
    const std::filesystem::path report = folder / "crash_reports.jsonl";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit ends the child without running the exit handlers it inherited from the test
        // program. Code 3 means the install failed and 4 that the signal didn't kill the child;
        // the parent prints them.
        if (!FatalSignalHandler::Install(report)) _exit(3);
        FatalSignalHandler::SetUserId("user-42");
        // These SLOTS + 3 moves and the tap below make SLOTS + 4 entries. The four oldest, Move 0
        // to Move 3, are pushed out, so the first one kept is Move 4.
        for (int index = 0; index < FatalSignalHandler::BREADCRUMB_SLOTS + 3; ++index)
            FatalSignalHandler::RecordBreadcrumb("Tap: Move " + std::to_string(index));
        // Quotes and a line break must be escaped for the report to stay on one line. The 600
        // letters test the length limit, and the text ends in an unfinished UTF-8 sequence that
        // must not spoil the JSON.
        FatalSignalHandler::RecordBreadcrumb(std::string("Tap: \"Leave\"\n(Game) \xC3\xA9") +
                                             std::string(600, 'x') + "\xE2\x82");
        if (fatal.signal == SIGABRT)
            std::abort();
        else
            ::raise(fatal.signal);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WTERMSIG only has a meaning once WIFSIGNALED is true, so this check has to come first.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    EXPECT_EQ(WTERMSIG(status), fatal.signal);

    std::ifstream in(report);
    std::string line;
    ASSERT_TRUE(std::getline(in, line)) << "no report written";
    Result<OrderedJson> parsed = Json::Parse(line);
    ASSERT_TRUE(parsed) << line;
    const OrderedJson& json = parsed.Value();
    EXPECT_EQ(json["kind"], "fatal");
    EXPECT_EQ(json["signal"], fatal.signal);
    EXPECT_EQ(json["name"], fatal.name);
    EXPECT_EQ(json["user_id"], "user-42");
    ASSERT_EQ(json["breadcrumbs"].size(), static_cast<std::size_t>(FatalSignalHandler::BREADCRUMB_SLOTS));
    EXPECT_EQ(json["breadcrumbs"][0], "Tap: Move 4");
    const std::string last = json["breadcrumbs"].back();
    EXPECT_TRUE(last.starts_with("Tap: \"Leave\"\n(Game) \xC3\xA9xxx")) << last;
    EXPECT_LT(last.size(), static_cast<std::size_t>(FatalSignalHandler::BREADCRUMB_BYTES));
    EXPECT_FALSE(std::getline(in, line)) << "one report per crash";
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashReportTest,
                         ::testing::Values(FatalCase{SIGSEGV, "SIGSEGV"}, FatalCase{SIGABRT, "SIGABRT"},
                                           FatalCase{SIGFPE, "SIGFPE"}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace Torvane::Platform::Sdk
