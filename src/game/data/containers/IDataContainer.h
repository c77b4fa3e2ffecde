#pragma once

namespace Torvane::Data {

// A container kept in its own save file: reset to its defaults first, then overlaid by the file.
class IDataContainer {
public:
    virtual ~IDataContainer() = default;
    virtual void Load() = 0;
    virtual void Save() = 0;
    virtual void ResetData() = 0;
    // Whether the last load had to leave out elements of the file it read (the file holds more than the
    // container does); the first save after such a load keeps a copy of the file.
    virtual bool DroppedElementsOnLoad() const { return false; }

protected:
    IDataContainer() = default;
    IDataContainer(const IDataContainer&) = default;
    IDataContainer& operator=(const IDataContainer&) = default;
};

// The number of computer levels (rows of the AI level table); per-level lists never grow past it.
inline constexpr int COMPUTER_LEVEL_COUNT = 10;

} // namespace Torvane::Data
