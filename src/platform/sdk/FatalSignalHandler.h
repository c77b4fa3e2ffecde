#pragma once

#include <filesystem>
#include <string_view>

namespace Torvane::Platform::Sdk {

// Writes a crash report when the process dies on a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL):
// one JSON line appended to the report file with the signal, the time, the user id and the last
// breadcrumbs, written by the dying process itself with async-signal-safe calls only, on an alternate
// stack (so a stack overflow is reported too). Then the default action runs, so the process still ends by
// that signal. Process-wide: one report file; installing again only changes the file.
//
// Threads: Install and SetReportFile on the main thread; RecordBreadcrumb and SetUserId from any thread.
class FatalSignalHandler {
public:
    static constexpr int BREADCRUMB_SLOTS = 32;
    static constexpr int BREADCRUMB_BYTES = 512;

    static bool Install(const std::filesystem::path& reportFile);
    static bool IsInstalled();
    static void RecordBreadcrumb(std::string_view message);
    static void SetUserId(std::string_view userId);
};

} // namespace Torvane::Platform::Sdk
