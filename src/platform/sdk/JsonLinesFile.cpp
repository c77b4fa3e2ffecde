/*
 * Appends timestamped JSON records to a file, one per line, and rotates it by size. Append builds
 * the line first, then measures, rotates and writes under the mutex, opening the file anew each
 * time so that a rotated file is simply created again.
 */
#include "platform/sdk/JsonLinesFile.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace Torvane::Platform::Sdk {

std::string UtcTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // Fills the caller's own struct, unlike gmtime with its shared buffer, as Append calls this
    // without holding the lock.
    gmtime_r(&now, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

JsonLinesFile::JsonLinesFile(std::filesystem::path path, std::uintmax_t maxBytes, int keep)
    : m_path(std::move(path)), m_maxBytes(maxBytes), m_keep(keep < 0 ? 0 : keep) {}

std::filesystem::path JsonLinesFile::RotatedPath(int index) const {
    std::filesystem::path rotated = m_path;
    rotated.replace_extension(fmt::format(".{}{}", index, m_path.extension().string()));
    return rotated;
}

int JsonLinesFile::FailedWrites() const {
    const std::lock_guard lock(m_mutex);
    return m_failedWrites;
}

void JsonLinesFile::Rotate() {
    std::error_code error;
    if (m_keep == 0) {
        std::filesystem::remove(m_path, error);
        return;
    }
    std::filesystem::remove(RotatedPath(m_keep), error);
    for (int index = m_keep - 1; index >= 1; --index)
        if (std::filesystem::exists(RotatedPath(index), error))
            std::filesystem::rename(RotatedPath(index), RotatedPath(index + 1), error);
    std::filesystem::rename(m_path, RotatedPath(1), error);
}

bool JsonLinesFile::Append(const OrderedJson& record) {
    OrderedJson line = OrderedJson::object();
    line["time"] = UtcTimestamp();
    for (const auto& [key, value] : record.items()) line[key] = value;
    const std::string text = Json::Dump(line) + "\n";

    bool firstFailure = false;
    {
        const std::lock_guard lock(m_mutex);
        std::error_code error;
        std::filesystem::create_directories(m_path.parent_path(), error);
        const bool exists = std::filesystem::exists(m_path, error);
        const std::uintmax_t size = exists ? std::filesystem::file_size(m_path, error) : 0;
        // A limit of 1000 lets a 50-byte line join 950 bytes, while 51 bytes rotate first. An
        // empty file is not rotated, so a line longer than the limit is still written.
        if (!error && size > 0 && size + text.size() > m_maxBytes) Rotate();
        std::ofstream out(m_path, std::ios::binary | std::ios::app);
        out << text;
        // Flushed before the test, because a buffered write could fail only later, unnoticed.
        out.flush();
        if (out) return true;
        firstFailure = m_failedWrites++ == 0;
    }
    // Logged outside the lock: a log sink may report through this very file.
    if (firstFailure) Log::Warning(fmt::format("[Reports] Could not write {}", m_path.string()));
    return false;
}

} // namespace Torvane::Platform::Sdk
