#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>

#include "platform/io/Json.h"

namespace Torvane::Platform::Sdk {

// An append-only file of one JSON object per line, rotated at a bounded size: when a line would take the
// file past `maxBytes`, "name.jsonl" becomes "name.1.jsonl" (older copies move up to "name.<keep>.jsonl",
// the oldest is dropped) and a fresh file starts. Each line gets "time" (UTC, ISO 8601) first. A failed
// write is counted, never thrown. Any thread.
class JsonLinesFile {
public:
    JsonLinesFile(std::filesystem::path path, std::uintmax_t maxBytes, int keep);

    bool Append(const OrderedJson& record);
    const std::filesystem::path& Path() const { return m_path; }
    int FailedWrites() const;

    // The path of the rotated copy `index` (1 is the newest).
    std::filesystem::path RotatedPath(int index) const;

private:
    void Rotate();

    std::filesystem::path m_path;
    std::uintmax_t m_maxBytes;
    int m_keep;
    mutable std::mutex m_mutex;
    int m_failedWrites = 0;
};

// The current UTC time as "YYYY-MM-DDTHH:MM:SSZ".
std::string UtcTimestamp();

} // namespace Torvane::Platform::Sdk
