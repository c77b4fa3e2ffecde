/*
 * Looks up avatar names; with three in the table, index -1 gives the first and 9 the last.
 */
#include "game/data/settings/UIResources.h"

#include <algorithm>

namespace Torvane::Data {

const std::string& UIResources::Avatar(int index) const {
    // Static because the caller receives a reference to it.
    static const std::string none;
    if (m_avatars.empty()) return none;
    return m_avatars[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(m_avatars.size()) - 1))];
}

} // namespace Torvane::Data
