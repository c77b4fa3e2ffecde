/*
 * Checks a web address, finds the opener program and starts it as a detached process, telling the
 * caller whether the start worked but not what the program did afterwards. Open takes the steps in
 * that order, with recording cutting in after the check. The test setters change state held by the
 * current runtime; without one, Open uses the default program and records nothing.
 */
#include "platform/app/UrlOpener.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Torvane::Platform {
namespace {

constexpr const char* DEFAULT_PROGRAM = "xdg-open";

struct OpenerState {
    bool recording = false;
    std::vector<std::string> recorded;
    std::string program = DEFAULT_PROGRAM;
};

OpenerState* StateForTests() {
    OpenerState* state = Runtime::CurrentState<OpenerState>();
    if (state == nullptr) Log::Warning("[App] No runtime: the opener's test setting is ignored");
    return state;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is folded, so the prefix must be in lower case. ':' and '/' already have
        // bit 0x20 and stay as they are. A control character such as 0x0f would fold to '/', but
        // IsOpenable refuses those separately.
        if ((text[i] | 0x20) != prefix[i]) return false;
    }
    return true;
}

// The program's full path, looked up before forking so that the child only has to call execv.
std::string FindProgram(const std::string& program) {
    // A name with a slash is already a path, so PATH is not searched for it.
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0 ? program : "";
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const std::string_view folder = folders.substr(0, folders.find(':'));
        // Drops the folder and its colon; the minimum covers the last folder, which has no colon.
        // From "/usr/bin:/bin" (13 characters) 9 go, leaving "/bin", and then min(4, 5) = 4 go,
        // which ends the loop.
        folders.remove_prefix(std::min(folders.size(), folder.size() + 1));
        // An empty PATH entry traditionally means the current folder; it is passed over here.
        if (folder.empty()) continue;
        std::string candidate = std::string(folder) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Starts the program detached (double fork, so no zombie is left for us to reap) and reports whether
// its exec succeeded, through a pipe that closes on exec.
Result<void> Spawn(const std::string& program, const std::string& url) {
    int report[2];
    // With O_CLOEXEC a successful exec closes the grandchild's write end, so the parent reads end
    // of file; after a failed exec the grandchild writes its errno instead.
    if (::pipe2(report, O_CLOEXEC) != 0)
        return Error{fmt::format("cannot start '{}': {}", program, std::strerror(errno))};
    // execv takes pointers to non-const characters, hence the copies. They are made before the
    // fork because allocating memory in the child of a threaded process can deadlock.
    std::string argument0 = program;
    std::string argument1 = url;
    char* const argv[] = {argument0.data(), argument1.data(), nullptr};

    const pid_t child = ::fork();
    if (child < 0) {
        // Saved first, because the close calls may overwrite errno.
        const int code = errno;
        ::close(report[0]);
        ::close(report[1]);
        return Error{fmt::format("cannot start '{}': {}", program, std::strerror(code))};
    }
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        // The child exits right after this fork, so the grandchild is adopted and reaped by
        // another process. Exit code 1 tells the parent that the second fork failed.
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execv(program.c_str(), argv);
            const int code = errno;
            [[maybe_unused]] const ssize_t ignored = ::write(report[1], &code, sizeof code);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t got;
    // Blocks until the grandchild's exec succeeds (0 bytes read) or fails (an errno read). The
    // parent's own write end must be closed by now, or end of file would never come.
    while ((got = ::read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    // Checked before the pipe's result: a failed second fork also leaves the pipe empty, which
    // would otherwise pass for success.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Error{fmt::format("cannot start '{}'", program)};
    if (got > 0) return Error{fmt::format("cannot start '{}': {}", program, std::strerror(execError))};
    return Success();
}

} // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
    const bool web = StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://");
    // Refuses spaces, control characters and DEL. Without the cast, bytes from 0x80 up would be
    // negative where char is signed and would be refused too.
    const bool plain = std::none_of(url.begin(), url.end(),
                                    [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
    return web && plain && url.size() > std::string_view("http://").size();
}

Result<void> UrlOpener::Open(std::string_view url) {
    if (!IsOpenable(url)) {
        Log::Warning(fmt::format("[App] Refused to open '{}': not an http or https address", url));
        return Error{fmt::format("not an http or https address: '{}'", url)};
    }
    OpenerState* state = Runtime::CurrentState<OpenerState>();
    // Comes after the address check, so a refused address gives the same error while recording and
    // is not recorded.
    if (state != nullptr && state->recording) {
        state->recorded.emplace_back(url);
        return Success();
    }
    const std::string program = state != nullptr ? state->program : DEFAULT_PROGRAM;
    const std::string path = FindProgram(program);
    Result<void> started = path.empty() ? Result<void>(Error{fmt::format("'{}' is not installed", program)})
                                        : Spawn(path, std::string(url));
    if (!started) Log::Warning(fmt::format("[App] Could not open a web address: {}", started.Message()));
    return started;
}

void UrlOpener::SetRecording(bool recording) {
    if (OpenerState* state = StateForTests()) state->recording = recording;
}

std::vector<std::string> UrlOpener::Recorded() {
    const OpenerState* state = Runtime::CurrentState<OpenerState>();
    return state != nullptr ? state->recorded : std::vector<std::string>{};
}

void UrlOpener::SetProgram(std::string program) {
    if (OpenerState* state = StateForTests()) state->program = std::move(program);
}

} // namespace Torvane::Platform
