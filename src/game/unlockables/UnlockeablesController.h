#pragma once

#include <memory>
#include <vector>

#include "game/unlockables/UnlockeableBase.h"
#include "game/unlockables/UnlockeableResult.h"

namespace Torvane::Unlockeables {

// The unlockables in their order.
class UnlockeablesDatabase {
public:
    std::vector<std::shared_ptr<UnlockeableBase>> m_unlockeables;

    int Count() const { return static_cast<int>(m_unlockeables.size()); }
    UnlockeableBase& operator[](int index) const { return *m_unlockeables[static_cast<std::size_t>(index)]; }
    const std::vector<std::shared_ptr<UnlockeableBase>>& ToList() const { return m_unlockeables; }
};

// After each won game against the computer: claims the unlockable just reached or reports the progress
// towards the next one, into the shared result.
class UnlockeablesController {
public:
    UnlockeablesController(UnlockeablesDatabase database, std::shared_ptr<UnlockeableResult> result)
        : m_database(std::move(database)), m_result(std::move(result)) {}

    // The game's own: the hints gift every five wins and the result the overview reads. Per runtime.
    static UnlockeablesController& Default();

    // Runs after the win was counted.
    void UpdateData();
    // unlocked: the first whose unlock level + 1 is `level`; else the first whose unlock level is at least
    // `level`. Null when none matches.
    UnlockeableBase* GetUnlockeable(int level, bool unlocked) const;

    const UnlockeablesDatabase& database() const { return m_database; }
    UnlockeableResult& result() const { return *m_result; }

private:
    UnlockeablesDatabase m_database;
    std::shared_ptr<UnlockeableResult> m_result;
};

} // namespace Torvane::Unlockeables
