/*
 * Keeps the contents of a crash report ready in static memory and writes them as one JSON line
 * from the signal handler when a fatal signal arrives. Install stores the report path, sets up the
 * alternate stack and registers OnFatalSignal. RecordBreadcrumb and SetUserId only fill the shared
 * CrashState, so they work before Install as well as after it. These writers take a mutex and do
 * the escaping; the handler takes no lock and allocates nothing itself.
 */
#include "platform/sdk/FatalSignalHandler.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace Torvane::Platform::Sdk {

namespace {

constexpr std::array<int, 5> FATAL_SIGNALS = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t PATH_BYTES = 4096;
constexpr std::size_t USER_BYTES = 128;
constexpr std::size_t ALT_STACK_BYTES = std::size_t{64} * 1024;

// Everything the handler reads is fixed storage filled before the crash; text is stored already escaped
// for JSON, so the handler only copies bytes.
struct CrashState {
    std::array<char, PATH_BYTES> path{};
    std::array<std::array<char, FatalSignalHandler::BREADCRUMB_BYTES>, FatalSignalHandler::BREADCRUMB_SLOTS>
        breadcrumbs{};
    // Counts all breadcrumbs so far and is not a slot number: the slot is this value modulo
    // BREADCRUMB_SLOTS, so message 40 (counting from 0) lands in slot 8.
    std::atomic<unsigned> written{0};
    std::array<char, USER_BYTES> userId{};
    std::atomic<bool> installed{false};
    // Orders the writers among themselves. The handler must not take it, because the interrupted
    // thread may be holding it.
    std::mutex writers;
    std::array<char, ALT_STACK_BYTES> altStack{};
};

// Install calls this before it registers the handler, so the first use does not happen inside a
// signal.
CrashState& State() {
    static CrashState state;
    return state;
}

// Escapes into `out` (NUL-terminated); a text that does not fit is cut before a whole character or escape.
void EscapeInto(std::string_view text, char* out, std::size_t capacity) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::size_t used = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        char buffer[8] = {};
        std::size_t length = 1;
        std::size_t consumed = 1;
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '"' || byte == '\\') {
            buffer[0] = '\\', buffer[1] = text[at], length = 2;
        } else if (byte < 0x20) {
            buffer[0] = '\\', buffer[1] = 'u', buffer[2] = '0', buffer[3] = '0';
            buffer[4] = HEX[byte >> 4], buffer[5] = HEX[byte & 15], length = 6;
        } else {
            // A UTF-8 sequence travels whole; a broken one is left out.
            consumed = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
            bool whole = consumed > 0 && at + consumed <= text.size();
            for (std::size_t next = 1; whole && next < consumed; ++next)
                whole = (static_cast<unsigned char>(text[at + next]) & 0xC0) == 0x80;
            // Skips one byte and looks again, so a stray lead byte is lost but a valid character
            // after it is kept.
            if (!whole) {
                ++at;
                continue;
            }
            std::memcpy(buffer, text.data() + at, consumed);
            length = consumed;
        }
        // The extra 1 reserves the final NUL. With a capacity of 128 and 125 bytes used, a
        // two-byte escape still fits; with 126 used it does not, and the text ends there.
        if (used + length + 1 > capacity) break;
        std::memcpy(out + used, buffer, length);
        used += length;
        at += consumed;
    }
    out[used] = '\0';
}

void Put(int fd, const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t done = ::write(fd, text, left);
        // Gives up on an error or when nothing was written, so the handler cannot loop forever on
        // a full disk.
        if (done <= 0) return;
        text += done;
        left -= static_cast<std::size_t>(done);
    }
}

void PutNumber(int fd, long long value) {
    char digits[24];
    int at = 23;
    digits[at] = '\0';
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest long long, whose positive value
    // does not fit the signed type.
    unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    // Fills the buffer from the end, lowest digit first; do-while makes 0 print one digit. For -42
    // it stores 2, then 4, and the sign goes in front afterwards.
    do {
        digits[--at] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0 && at > 1);
    if (negative) digits[--at] = '-';
    Put(fd, digits + at);
}

const char* SignalName(int signal) {
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "unknown";
    }
}

void OnFatalSignal(int signal) {
    CrashState& state = State();
    const int fd = ::open(state.path.data(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
        Put(fd, "{\"kind\":\"fatal\",\"signal\":");
        PutNumber(fd, signal);
        Put(fd, ",\"name\":\"");
        Put(fd, SignalName(signal));
        Put(fd, "\",\"unix_time\":");
        PutNumber(fd, static_cast<long long>(::time(nullptr)));
        Put(fd, ",\"user_id\":\"");
        Put(fd, state.userId.data());
        Put(fd, "\",\"breadcrumbs\":[");
        // The acquire load pairs with the release store in RecordBreadcrumb, so the text of each
        // counted message is visible here.
        const unsigned written = state.written.load(std::memory_order_acquire);
        const unsigned count = written < FatalSignalHandler::BREADCRUMB_SLOTS
                                   ? written
                                   : static_cast<unsigned>(FatalSignalHandler::BREADCRUMB_SLOTS);
        // Goes from the oldest kept message to the newest. With 40 written, index runs from 8 to
        // 39, which reads slots 8 to 31 and then 0 to 7.
        for (unsigned index = written - count; index != written; ++index) {
            Put(fd, index == written - count ? "\"" : ",\"");
            Put(fd, state.breadcrumbs[index % FatalSignalHandler::BREADCRUMB_SLOTS].data());
            Put(fd, "\"");
        }
        Put(fd, "]}\n");
        ::fsync(fd);
        ::close(fd);
    }
    // The handler was reset on entry: raising again ends the process by the same signal.
    ::raise(signal);
}

} // namespace

bool FatalSignalHandler::Install(const std::filesystem::path& reportFile) {
    CrashState& state = State();
    const std::string path = reportFile.string();
    // The longest accepted path has 4095 bytes, which leaves room for the NUL copied with it.
    if (path.empty() || path.size() >= PATH_BYTES) return false;
    {
        const std::lock_guard lock(state.writers);
        std::memcpy(state.path.data(), path.c_str(), path.size() + 1);
    }
    // The handler opens the path at the time of the crash, so a repeated call needs nothing beyond
    // the new path stored above.
    if (state.installed.load()) return true;

    stack_t stack{};
    stack.ss_sp = state.altStack.data();
    stack.ss_size = state.altStack.size();
    if (::sigaltstack(&stack, nullptr) != 0) return false;
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    // SA_ONSTACK runs the handler on the alternate stack, which it needs when the normal one is
    // exhausted. SA_RESETHAND restores the default action on entry, which the raise at the end of
    // OnFatalSignal relies on.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : FATAL_SIGNALS)
        if (::sigaction(signal, &action, nullptr) != 0) return false;
    // Set only after every signal is registered, so a call that failed earlier is tried in full
    // next time.
    state.installed.store(true);
    return true;
}

bool FatalSignalHandler::IsInstalled() {
    return State().installed.load();
}

void FatalSignalHandler::RecordBreadcrumb(std::string_view message) {
    CrashState& state = State();
    const std::lock_guard lock(state.writers);
    const unsigned slot = state.written.load(std::memory_order_relaxed);
    EscapeInto(message, state.breadcrumbs[slot % BREADCRUMB_SLOTS].data(), BREADCRUMB_BYTES);
    // The count moves after the text is in its slot; the other order would announce a message that
    // is not written yet.
    state.written.store(slot + 1, std::memory_order_release);
}

void FatalSignalHandler::SetUserId(std::string_view userId) {
    CrashState& state = State();
    const std::lock_guard lock(state.writers);
    // Cut to what fits in 127 bytes after escaping.
    EscapeInto(userId, state.userId.data(), USER_BYTES);
}

} // namespace Torvane::Platform::Sdk
